// Solver input formats of an instance, beside the sparse instance text: the OR-Library
// warehouse-location layout and a CPLEX LP model.
#pragma once

#include <cstdint>
#include <string>

#include "uflgen/generator.h"
#include "uflgen/instance.h"
#include "uflgen/model.h"

namespace uflgen {

/// Demand of every client and capacity of every facility in the OR-Library layout. Readers that
/// multiply an allocation cost by the demand get the costs as they are; readers of capacitated
/// files find every facility able to serve all clients: both solve the same uncapacitated problem.
inline constexpr int kOrLibDemand = 1;
inline constexpr int kOrLibCapacity = kClients * kOrLibDemand;

/// Appends the OR-Library uncapacitated warehouse-location layout of the model to text: " m n",
/// then per facility " capacity fixed-cost" (100 and the fixed cost), then per client its demand
/// (1) and its costs to facilities 1..100 as the matrix holds them (InfiniteCost where there is
/// no link), ten numbers a line.
void AppendOrLibText(const UflModel& model, std::string& text);
/// AppendOrLibText with the fixed cost 3000.
void AppendOrLibText(const CostMatrix& g, std::string& text);
/// AppendOrLibText of an instance of any size: " n m", each facility's capacity m (every client's
/// demand) and the fixed cost, then per client its demand and its n costs, ten a line.
void AppendOrLibText(const Instance& instance, std::string& text);

/// Appends the strong mixed-integer formulation of the model in CPLEX LP format to text:
/// minimise sum F open_i + sum g[i][j] assign_i_j over linked pairs (a negative cost written as
/// "- 1 assign_i_j"), subject to demand_j: sum_i assign_i_j = 1 for every client with a link (a
/// comment line stands for the row of a client without) and link_i_j: assign_i_j - open_i <= 0,
/// open_i binary, assign_i_j continuous and non-negative. The code is named in a comment line.
void AppendLpText(std::int32_t code, const UflModel& model, std::string& text);
/// AppendLpText with the fixed cost 3000.
void AppendLpText(std::int32_t code, const CostMatrix& g, std::string& text);
/// AppendLpText of an instance of any size, its facilities and clients numbered 1..n and 1..m.
void AppendLpText(std::int32_t code, const Instance& instance, std::string& text);

}  // namespace uflgen
