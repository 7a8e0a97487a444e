// The instance as a free MPS model: the same strong formulation as the LP writer's, for solvers
// and tools that read MPS only (GLPK's --freemps, CBC, HiGHS).
#pragma once

#include <cstdint>
#include <string>

#include "uflgen/generator.h"
#include "uflgen/instance.h"
#include "uflgen/model.h"

namespace uflgen {

/// Appends the model of AppendLpText in free MPS format to text: comment lines naming the code,
/// NAME uflgen_CODE, the rows obj (N), demand_j (E, right-hand side 1; a comment line instead for
/// a client without links) and link_i_j (L, 0) for the linked pairs, the columns open_i (objective
/// the fixed cost, -1 in each link_i_j) between the markers INTORG and INTEND with the bound UP 1,
/// and assign_i_j (continuous: objective g[i][j], left out when 0; 1 in demand_j and in link_i_j).
/// An assign column's cost shares the line of its demand entry, every other entry has a line of
/// its own; single blanks, LF line ends.
void AppendMpsText(std::int32_t code, const UflModel& model, std::string& text);
/// AppendMpsText with the fixed cost 3000.
void AppendMpsText(std::int32_t code, const CostMatrix& g, std::string& text);
/// AppendMpsText of an instance of any size.
void AppendMpsText(std::int32_t code, const Instance& instance, std::string& text);

}  // namespace uflgen
