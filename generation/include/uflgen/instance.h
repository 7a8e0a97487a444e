// An instance of any family: n facilities, m clients, the fixed cost and each client's links,
// stored one after another without a dense n x m matrix, and the generator that fills it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "uflgen/family.h"
#include "uflgen/generator.h"
#include "uflgen/links.h"
#include "uflgen/model.h"

namespace uflgen {

/// A sized instance. Client j's links are in ascending facility order; a generated instance has k
/// links per client, one read from a file any number (none included). Clients are filled in order
/// by AppendClient; a client not yet appended has no links.
class Instance {
public:
    /// The default family's size (100 x 100) without links, fixed cost 3000.
    Instance() : Instance(kFacilities, kClients) {}

    /// facilities x clients without links. Throws std::invalid_argument for a size outside
    /// 1..kMaxFamilySize or a fixed cost outside 0..UflModel::kMaxFixedCost.
    Instance(int facilities, int clients, std::int64_t fixedCost = kFixedCost);

    /// The links of g (its entries below InfiniteCost), 100 x 100, with the fixed cost. Throws
    /// std::invalid_argument for a fixed cost out of range.
    explicit Instance(const CostMatrix& g, std::int64_t fixedCost = kFixedCost);

    /// The links of the table, 100 x 100, with the fixed cost.
    explicit Instance(const LinkTable& links, std::int64_t fixedCost = kFixedCost);

    /// The model's links and fixed cost, 100 x 100.
    explicit Instance(const UflModel& model);

    [[nodiscard]] int Facilities() const noexcept { return m_facilities; }
    [[nodiscard]] int Clients() const noexcept { return m_clients; }
    [[nodiscard]] std::int64_t FixedCost() const noexcept { return m_fixedCost; }

    /// Throws std::invalid_argument for a fixed cost outside 0..UflModel::kMaxFixedCost.
    void SetFixedCost(std::int64_t fixedCost);

    /// The links of client j, for j in 1..Clients().
    [[nodiscard]] ClientLinks Client(int j) const noexcept {
        if (j > m_appended) return ClientLinks(nullptr, 0);
        const std::size_t begin = j == 1 ? 0 : m_ends[static_cast<std::size_t>(j) - 2];
        return ClientLinks(m_links.data() + begin, m_ends[static_cast<std::size_t>(j) - 1] - begin);
    }

    /// Number of links of all clients together.
    [[nodiscard]] std::size_t TotalLinks() const noexcept { return m_links.size(); }

    /// Number of clients whose links have been appended, 0..Clients().
    [[nodiscard]] int AppendedClients() const noexcept { return m_appended; }

    /// Appends the links of the next client, AppendedClients() + 1. Throws std::invalid_argument
    /// when every client has its links already, or for a facility outside 1..Facilities() or not
    /// above the one before it, or a cost not below InfiniteCost; nothing is appended then.
    void AppendClient(ClientLinks links);

    /// Room for this many links in all, so that appending does not reallocate.
    void ReserveLinks(std::size_t total) { m_links.reserve(total); }

    /// Whether the instance is 100 x 100, the size of a CostMatrix.
    [[nodiscard]] bool HasDefaultSize() const noexcept { return m_facilities == kFacilities && m_clients == kClients; }

    /// The matrix of the links, InfiniteCost elsewhere. Throws std::invalid_argument unless the
    /// instance has the default size.
    [[nodiscard]] CostMatrix ToCostMatrix() const;

    /// The model of ToCostMatrix() with the fixed cost; throws as ToCostMatrix does.
    [[nodiscard]] UflModel ToModel() const;

    /// Equal sizes, fixed costs and links of every client.
    friend bool operator==(const Instance& a, const Instance& b) noexcept;
    friend bool operator!=(const Instance& a, const Instance& b) noexcept { return !(a == b); }

private:
    friend void GenerateInstance(std::int32_t code, const Family& family, Instance& instance, RandomSource& random);

    int m_facilities;
    int m_clients;
    std::int64_t m_fixedCost;
    int m_appended = 0;
    std::vector<Link> m_links;
    std::vector<std::size_t> m_ends;  // m_ends[j - 1]: one past client j's last link, for appended clients
};

/// Fills instance with the code's instance of the family, drawing from random (which is seeded
/// first): the generator's draws with n, m, k and the cost range in place of the default ones, so
/// kDefaultFamily gives the links of GenerateInstance(code, g). The instance's earlier contents are
/// replaced; its storage is reused. Throws EConvertError (CheckFamily) for a family out of range.
void GenerateInstance(std::int32_t code, const Family& family, Instance& instance, RandomSource& random);

/// GenerateInstance with a random source of its own.
void GenerateInstance(std::int32_t code, const Family& family, Instance& instance);

/// Returns the code's instance of the family. Throws EConvertError for a family out of range.
[[nodiscard]] Instance GenerateInstance(std::int32_t code, const Family& family);

}  // namespace uflgen
