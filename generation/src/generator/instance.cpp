// The sized instance and the generator's draws for any family. The draws are the default ones
// with n, m, k and the cost range in place of 100, 100, 10 and 0..4; each client's links are
// marked by facility as drawn and put in facility order at the client's end.
#include "uflgen/instance.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "uflgen/errors.h"

namespace uflgen {
namespace {

void CheckSize(const char* what, int size) {
    if (size < 1 || size > kMaxFamilySize) {
        throw std::invalid_argument(std::string("the number of ") + what + " " + std::to_string(size) +
                                    " is outside 1.." + std::to_string(kMaxFamilySize));
    }
}

}  // namespace

Instance::Instance(int facilities, int clients, std::int64_t fixedCost)
    : m_facilities(facilities), m_clients(clients), m_fixedCost(fixedCost) {
    CheckSize("facilities", facilities);
    CheckSize("clients", clients);
    UflModel::CheckFixedCost(fixedCost);
    m_ends.resize(static_cast<std::size_t>(clients));
}

Instance::Instance(const LinkTable& links, std::int64_t fixedCost) : Instance(kFacilities, kClients, fixedCost) {
    m_links.reserve(links.Total());
    for (int j = 1; j <= kClients; ++j) AppendClient(links.Client(j));
}

Instance::Instance(const CostMatrix& g, std::int64_t fixedCost) : Instance(LinkTable(g), fixedCost) {}

Instance::Instance(const UflModel& model) : Instance(model.Costs(), model.FixedCost()) {}

void Instance::SetFixedCost(std::int64_t fixedCost) {
    UflModel::CheckFixedCost(fixedCost);
    m_fixedCost = fixedCost;
}

void Instance::AppendClient(ClientLinks links) {
    if (m_appended == m_clients) {
        throw std::invalid_argument("all " + std::to_string(m_clients) + " clients have their links already");
    }
    std::int32_t previous = 0;
    for (const Link& link : links) {
        if (link.facility <= previous || link.facility > m_facilities) {
            throw std::invalid_argument("facility " + std::to_string(link.facility) + " of client " +
                                        std::to_string(m_appended + 1) + " is outside " + std::to_string(previous + 1) +
                                        ".." + std::to_string(m_facilities));
        }
        if (link.cost >= InfiniteCost) {
            throw std::invalid_argument("the cost " + std::to_string(link.cost) + " of client " +
                                        std::to_string(m_appended + 1) + " is no link");
        }
        previous = link.facility;
    }
    m_links.insert(m_links.end(), links.begin(), links.end());
    m_ends[static_cast<std::size_t>(m_appended)] = m_links.size();
    ++m_appended;
}

CostMatrix Instance::ToCostMatrix() const {
    if (!HasDefaultSize()) {
        throw std::invalid_argument("an instance of " + std::to_string(m_facilities) + " facilities and " +
                                    std::to_string(m_clients) + " clients has no 100 x 100 cost matrix");
    }
    CostMatrix g;
    g.Fill(InfiniteCost);
    for (int j = 1; j <= m_clients; ++j) {
        for (const Link& link : Client(j)) g(link.facility, j) = link.cost;
    }
    return g;
}

UflModel Instance::ToModel() const { return UflModel(ToCostMatrix(), m_fixedCost); }

bool operator==(const Instance& a, const Instance& b) noexcept {
    if (a.m_facilities != b.m_facilities || a.m_clients != b.m_clients || a.m_fixedCost != b.m_fixedCost ||
        a.m_links.size() != b.m_links.size()) {
        return false;
    }
    for (int j = 1; j <= a.m_clients; ++j) {
        const ClientLinks x = a.Client(j);
        const ClientLinks y = b.Client(j);
        if (x.size() != y.size()) return false;
        for (std::size_t k = 0; k < x.size(); ++k) {
            if (x[k].facility != y[k].facility || x[k].cost != y[k].cost) return false;
        }
    }
    return true;
}

void GenerateInstance(std::int32_t code, const Family& family, Instance& instance, RandomSource& random) {
    CheckFamily(family);
    const auto n = static_cast<std::size_t>(family.facilities);
    const auto m = static_cast<std::size_t>(family.clients);
    const auto k = static_cast<std::size_t>(family.links);
    const std::uint64_t costValues = std::uint64_t(family.costHigh - family.costLow) + 1;

    instance.m_facilities = family.facilities;
    instance.m_clients = family.clients;
    instance.m_fixedCost = family.fixedCost;
    instance.m_appended = family.clients;
    instance.m_links.resize(m * k);
    instance.m_ends.resize(m);

    random.Seed(code);
    for (int w = 0; w < kWarmUpDraws; ++w) random.Next();

    // taken[i] == j + 1 while client j (0-based) has facility i: never cleared, each client's mark
    // is new. Few links of many facilities are sorted; many are read out by a pass over the marks.
    std::vector<std::uint16_t> taken(n, 0);
    std::vector<std::int32_t> costOf(n);
    std::vector<std::int32_t> drawn(k);
    const bool sortDrawn = k * 16 < n;
    Link* out = instance.m_links.data();
    for (std::size_t j = 0; j < m; ++j) {
        const auto mark = static_cast<std::uint16_t>(j + 1);
        std::size_t count = 0;
        while (count < k) {
            const std::uint32_t i = RandomSource::ScaleWide(random.Next(), n);
            if (taken[i] == mark) continue;  // already linked, a cost of 0 included: the draw is spent
            taken[i] = mark;
            // Drawn even when the range holds one value: the draws after it depend on it.
            costOf[i] = family.costLow + static_cast<std::int32_t>(RandomSource::ScaleWide(random.Next(), costValues));
            drawn[count++] = static_cast<std::int32_t>(i);
        }
        if (sortDrawn) {
            std::sort(drawn.begin(), drawn.end());
            for (const std::int32_t i : drawn) *out++ = Link{i + 1, costOf[static_cast<std::size_t>(i)]};
        } else {
            for (std::size_t i = 0; i < n; ++i) {
                if (taken[i] == mark) *out++ = Link{static_cast<std::int32_t>(i) + 1, costOf[i]};
            }
        }
        instance.m_ends[j] = (j + 1) * k;
    }
}

void GenerateInstance(std::int32_t code, const Family& family, Instance& instance) {
    RandomSource random;
    GenerateInstance(code, family, instance, random);
}

Instance GenerateInstance(std::int32_t code, const Family& family) {
    Instance instance(1, 1);
    GenerateInstance(code, family, instance);
    return instance;
}

}  // namespace uflgen
