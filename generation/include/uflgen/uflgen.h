// The whole public interface of the instance generation library.
//
// Reentrant use, for programs that generate many instances in parallel and in memory:
//
//     uflgen::CostMatrix g;                       // one per thread
//     uflgen::GenerateInstance(332, g);           // fill it from a code
//     std::string text = uflgen::RenderInstanceText(g);   // the instance file's bytes
//
// The forms without a matrix argument use the program's one matrix, as the window program does.
#pragma once

#include "uflgen/errors.h"
#include "uflgen/generator.h"
#include "uflgen/instance_file.h"
#include "uflgen/instance_text.h"
#include "uflgen/output_file.h"
#include "uflgen/solver_formats.h"
