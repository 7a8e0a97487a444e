// The sized instance, and generating a family into it (family_draws.h).
#include "uflgen/instance.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "family_draws.h"
#include "formats/instance_lines.h"
#include "uflgen/errors.h"
#include "uflgen/instance_text.h"

namespace uflgen {
namespace {

// Callers run this on the signed numbers before any cast to std::size_t, where a size of -1 would
// turn into a huge count.
void CheckSize(const char* what, int size) {
    if (size < 1 || size > kMaxFamilySize) {
        throw std::invalid_argument(std::string("the number of ") + what + " " + std::to_string(size) +
                                    " is outside 1.." + std::to_string(kMaxFamilySize));
    }
}

}  // namespace

// Leaves an instance with checked sizes and one end offset per client, all zero until AppendClient
// fills them in client order.
Instance::Instance(int facilities, int clients, std::int64_t fixedCost)
    : m_facilities(facilities), m_clients(clients), m_fixedCost(fixedCost) {
    CheckSize("facilities", facilities);
    CheckSize("clients", clients);
    UflModel::CheckFixedCost(fixedCost);
    m_ends.resize(static_cast<std::size_t>(clients));
}

Instance::Instance(const LinkTable& links, std::int64_t fixedCost) : Instance(kFacilities, kClients, fixedCost) {
    // One allocation for all links, so the appends below don't move them again.
    m_links.reserve(links.Total());
    for (int j = 1; j <= kClients; ++j) AppendClient(links.Client(j));
}

Instance::Instance(const CostMatrix& g, std::int64_t fixedCost) : Instance(LinkTable(g), fixedCost) {}

Instance::Instance(const UflModel& model) : Instance(model.Costs(), model.FixedCost()) {}

// The check comes first, so a rejected cost leaves the old one in place.
void Instance::SetFixedCost(std::int64_t fixedCost) {
    UflModel::CheckFixedCost(fixedCost);
    m_fixedCost = fixedCost;
}

// Takes the links of the next client in order, client m_appended + 1; an empty list is accepted.
// The whole list is checked before any member changes, so a rejected one leaves the instance as it
// was.
void Instance::AppendClient(ClientLinks links) {
    if (m_appended == m_clients) {
        throw std::invalid_argument("all " + std::to_string(m_clients) + " clients have their links already");
    }
    // Starting from 0 makes 1 the lowest facility allowed, and each link must lie above the one
    // before, which rules out duplicates too. With 100 facilities, the list 3, 7, 7 fails at its
    // third link as outside 8..100.
    std::int32_t previous = 0;
    for (const Link& link : links) {
        if (link.facility <= previous || link.facility > m_facilities) {
            throw std::invalid_argument("facility " + std::to_string(link.facility) + " of client " +
                                        std::to_string(m_appended + 1) + " is outside " + std::to_string(previous + 1) +
                                        ".." + std::to_string(m_facilities));
        }
        // InfiniteCost marks an unlinked entry in a cost matrix, so a link with such a cost would
        // vanish on the way through ToCostMatrix.
        if (link.cost >= InfiniteCost) {
            throw std::invalid_argument("the cost " + std::to_string(link.cost) + " of client " +
                                        std::to_string(m_appended + 1) + " is no link");
        }
        previous = link.facility;
    }
    m_links.insert(m_links.end(), links.begin(), links.end());
    // An end is the offset just past the client's last link, and the next client starts there.
    // Lists of 2, 0 and 3 links give the ends 2, 2, 5.
    m_ends[static_cast<std::size_t>(m_appended)] = m_links.size();
    ++m_appended;
}

CostMatrix Instance::ToCostMatrix() const {
    if (!HasDefaultSize()) {
        throw std::invalid_argument("an instance of " + std::to_string(m_facilities) + " facilities and " +
                                    std::to_string(m_clients) + " clients has no 100 x 100 cost matrix");
    }
    CostMatrix g;
    // Only linked entries are written below; the others must already read as unlinked.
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
    // Equal totals can still be split differently, 2 + 1 links against 1 + 2, so the lists are
    // compared client by client.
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

// Replaces everything the instance held but reuses the storage of its vectors, so one instance can
// serve many codes.
void GenerateInstance(std::int32_t code, const Family& family, Instance& instance, RandomSource& random) {
    CheckFamily(family);
    if (HasDefaultMatrix(family)) {
        // The same draws through the fixed-size generator, which looks two draws ahead and marks
        // facilities in a 100-bit mask: several times faster than the loop for every size.
        thread_local LinkTable table;
        // Sets every client's list and count, so what an earlier call left in the table doesn't
        // matter. It also leaves random at the state after the last draw, as the general loop
        // does.
        GenerateInstance(code, table, random);
        instance.m_facilities = kFacilities;
        instance.m_clients = kClients;
        instance.m_fixedCost = family.fixedCost;
        instance.m_appended = kClients;
        instance.m_links.clear();
        instance.m_ends.resize(kClients);
        for (int j = 1; j <= kClients; ++j) {
            const ClientLinks links = table.Client(j);
            instance.m_links.insert(instance.m_links.end(), links.begin(), links.end());
            instance.m_ends[static_cast<std::size_t>(j) - 1] = instance.m_links.size();
        }
        return;
    }
    const auto m = static_cast<std::size_t>(family.clients);
    const auto k = static_cast<std::size_t>(family.links);
    instance.m_facilities = family.facilities;
    instance.m_clients = family.clients;
    instance.m_fixedCost = family.fixedCost;
    instance.m_appended = family.clients;
    // Every client gets exactly k links, so all positions are known before drawing. With k = 10,
    // client 3 fills offsets 20 to 29 and its end is 30.
    instance.m_links.resize(m * k);
    instance.m_ends.resize(m);
    Link* const out = instance.m_links.data();
    detail::DrawFamilyInstance(code, family, random, [&](int j, const Link* links, std::size_t count) {
        const auto client = static_cast<std::size_t>(j) - 1;
        // The loop reuses its links buffer for the next client, so they have to be copied out
        // during the call.
        std::copy(links, links + count, out + client * k);
        instance.m_ends[client] = (client + 1) * k;
    });
}

void GenerateInstance(std::int32_t code, const Family& family, Instance& instance) {
    RandomSource random;
    GenerateInstance(code, family, instance, random);
}

Instance GenerateInstance(std::int32_t code, const Family& family) {
    // The smallest size the constructor accepts, a placeholder that generating overwrites.
    Instance instance(1, 1);
    GenerateInstance(code, family, instance);
    return instance;
}

std::size_t InstanceTextBound(const Family& family) {
    CheckFamily(family);
    const std::size_t line = detail::SeparatedLineSize(family.facilities, family.clients, family.costHigh);
    // Each link is counted as a line with the family's largest facility, client and cost. The two
    // line ends are the header's and the one that closes the text.
    return kInstanceHeader.size() + 2 * kLineEnd.size() +
           std::size_t(family.clients) * std::size_t(family.links) * line;
}

// The buffer at out needs room for InstanceTextBound(family) characters; the return value is the
// number written.
std::size_t GenerateInstanceText(std::int32_t code, const Family& family, char* out, RandomSource& random) {
    CheckFamily(family);
    if (HasDefaultMatrix(family)) return GenerateInstanceText(code, out, random);  // the same bytes, faster
    char* end = detail::PutHeaderLine(out);
    // The end is captured by reference, so each client's lines continue where the previous
    // client's stopped.
    detail::DrawFamilyInstance(code, family, random, [&end](int j, const Link* links, std::size_t count) {
        for (std::size_t k = 0; k < count; ++k) end = detail::PutSeparatedDataLine(end, links[k], j);
    });
    return static_cast<std::size_t>(detail::PutLineEnd(end) - out);
}

std::size_t GenerateInstanceText(std::int32_t code, const Family& family, char* out) {
    RandomSource random;
    return GenerateInstanceText(code, family, out, random);
}

}  // namespace uflgen
