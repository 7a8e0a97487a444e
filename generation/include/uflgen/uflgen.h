// The public interface of the instance generation library.
//
//     uflgen::CostMatrix g;                               // one per thread
//     uflgen::GenerateInstance(332, g);                   // fill it from a code
//     std::string text = uflgen::RenderInstanceText(g);   // the instance file's bytes
//     uflgen::CodeList codes;                             // codes as users type them
//     codes.Add("$14C");
//     codes.Add("0..99");
//
// Every function here is reentrant: threads that each own their matrix may generate in parallel.
// Failures are exceptions derived from uflgen::Exception (uflgen/errors.h).
#pragma once

#include "uflgen/code_text.h"
#include "uflgen/errors.h"
#include "uflgen/family.h"
#include "uflgen/formats.h"
#include "uflgen/generator.h"
#include "uflgen/instance.h"
#include "uflgen/instance_file.h"
#include "uflgen/instance_text.h"
#include "uflgen/jobs.h"
#include "uflgen/links.h"
#include "uflgen/mps_format.h"
#include "uflgen/pipeline.h"
#include "uflgen/readers.h"
#include "uflgen/solver_formats.h"
#include "uflgen/ufllib_formats.h"
#include "uflgen/version.h"
