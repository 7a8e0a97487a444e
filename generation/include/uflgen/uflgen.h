// The public interface of the instance generation library.
//
//     uflgen::CostMatrix g;                               // one per thread
//     uflgen::GenerateInstance(332, g);                   // fill it from a code
//     std::string text = uflgen::RenderInstanceText(g);   // the instance file's bytes
//     uflgen::CodeList codes;                             // codes as users type them
//     codes.Add("$14C");
//     codes.Add("0..99");
//
//     // Any family: sizes, links per client, cost range and fixed cost, in one text form.
//     const uflgen::Family family = uflgen::ParseFamily("facilities=300 clients=300 links=30 costs=0..999");
//     const uflgen::Instance instance = uflgen::GenerateInstance(332, family);  // links only, no matrix
//     std::string lp;
//     uflgen::AppendInstanceText(uflgen::InstanceFormat::Lp, 332, instance, lp);
//     uflgen::Instance read = uflgen::ReadSizedInstanceText(lp, "332.lp");       // the same instance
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
