/*
 * Estimates, before any GL compile, how much code each distinct shader stage of an effect would
 * hand the compiler, and fails with a diagnostic at the first stage or running total past its
 * limit. CallCosts indexes the function definitions among the split glsl items and memoises each
 * one's cost with every call inlined. checkStageCosts adds that cost to the cost of all
 * declarations, which every stage repeats. Every sum saturates at kCostCap, so a reported cost at
 * the cap only means the real one is at least that large.
 */
#include "glsl_cost.h"

#include "limits.h"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <utility>

namespace fx {

namespace {

enum class StageKind { Vertex, Pixel, Reduce };
// Indexed by int(StageKind), so its order must follow the enum's.
const char* const kStageWords[] = {"the vertex", "the pixel", "the reduce"};

// Saturating add: once a sum reaches kCostCap it stays there, and tooLarge then reports "over" the
// limit instead of a number.
uint64_t cappedSum(uint64_t a, uint64_t b) { return std::min(kCostCap, a + b); }

class CallCosts {
public:
    // Only items ending in '}' count as definitions, so a prototype such as 'float f(int);' adds
    // no cost; overloads sharing a name are all kept under it and summed together.
    explicit CallCosts(const std::vector<GlslItem>& items) {
        for (const GlslItem& item : items)
            if (!item.function.empty() && item.text.back() == '}') definitions_[item.function].push_back(&item);
    }

    // The cost of every definition of `name` with its calls expanded; a recursive call (which
    // the compiler refuses) counts nothing. Walked without recursion: call chains can be long.
    uint64_t expanded(const std::string& name) {
        // A name with no body (a variable, a type or an undefined entry) costs 0 here.
        if (definitions_.count(name) == 0) return 0;
        // Post-order walk: a name is first pushed with false to queue its callees, then again with
        // true so its own cost is computed only after theirs are in costs_. The pointers refer to
        // strings in the items or to `name`, which outlive the walk.
        std::vector<std::pair<const std::string*, bool>> stack{{&name, false}};
        while (!stack.empty()) {
            auto [current, childrenDone] = stack.back();
            stack.pop_back();
            // Already costed, e.g. a callee reached through two callers, or a name pushed twice
            // because it appears twice in one body.
            if (costs_.count(*current) != 0) continue;
            if (childrenDone) {
                costs_[*current] = ownWithCalls(*current);
                visiting_.erase(*current);
                continue;
            }
            // A name still on the current path is skipped; this keeps a recursive call out of the
            // walk, so it counts nothing.
            if (!visiting_.insert(*current).second) continue;
            stack.push_back({current, true});
            for (const GlslItem* item : definitions_[*current])
                for (const std::string& identifier : item->identifiers)
                    if (definitions_.count(identifier) != 0 && costs_.count(identifier) == 0 &&
                        visiting_.count(identifier) == 0)
                        stack.push_back({&identifier, false});
        }
        // Present by now: `name` has a definition, and the walk ends by costing it.
        return costs_[name];
    }

    bool isFunction(const std::string& name) const { return definitions_.count(name) != 0; }

private:
    // Each call site counts its callee again, as the compiler inlines each one: a body costing 10
    // that calls g (cost 5) twice costs 10 + 5 + 5 = 20. An identifier with no entry in costs_,
    // such as a variable or a recursive call, adds nothing.
    uint64_t ownWithCalls(const std::string& name) {
        uint64_t cost = 0;
        for (const GlslItem* item : definitions_[name]) {
            cost = cappedSum(cost, item->cost);
            for (const std::string& identifier : item->identifiers) {
                const auto found = costs_.find(identifier);
                if (found != costs_.end()) cost = cappedSum(cost, found->second);
            }
        }
        return cost;
    }

    std::unordered_map<std::string, std::vector<const GlslItem*>> definitions_;
    std::unordered_map<std::string, uint64_t> costs_;
    std::set<std::string> visiting_;
};

// Example: a stage costing 1200 against a limit of 1000 reads "1200 tokens ...", while a cost that
// hit kCostCap reads "over 1000".
std::string tooLarge(const std::string& what, uint64_t cost, uint64_t limit) {
    return "error: " + what + " hands the GL compiler too much code: " +
           (cost >= kCostCap ? std::string("over ") + std::to_string(limit) : std::to_string(cost)) +
           " tokens and array elements with calls expanded (at most " + std::to_string(limit) + ")";
}

}  // namespace

bool checkStageCosts(const EffectModel& model, const std::vector<GlslItem>& items, Diagnostic* error) {
    CallCosts calls(items);
    // Declarations are the items with no function name; a global initialiser that calls a function
    // also pays for that call, expanded.
    uint64_t declarations = 0;  // every stage holds every declaration
    for (const GlslItem& item : items) {
        if (!item.function.empty()) continue;
        declarations = cappedSum(declarations, item.cost);
        for (const std::string& identifier : item.identifiers)
            if (calls.isFunction(identifier)) declarations = cappedSum(declarations, calls.expanded(identifier));
    }
    // Keyed by entry and stage kind, so a vertex function used by several passes is measured once,
    // while one name used as both a vertex and a pixel entry counts twice.
    std::set<std::pair<std::string, StageKind>> counted;  // passes share compiled stages
    uint64_t total = 0;
    // Adds one stage; false, with *error at `line`, past a limit.
    const auto count = [&](const std::string& entry, StageKind kind, int line) {
        if (!counted.insert({entry, kind}).second) return true;
        // An entry with no definition costs only the declarations here; the program builder
        // reports it as missing.
        const uint64_t cost = cappedSum(declarations, calls.expanded(entry));
        if (cost > kMaxGlslStageCost) {
            *error = {line, tooLarge(std::string(kStageWords[int(kind)]) + " function '" + entry + "'", cost,
                                     kMaxGlslStageCost)};
            return false;
        }
        total = cappedSum(total, cost);
        // The running total covers each distinct stage once, across all techniques and reduce
        // programs.
        if (total > kMaxGlslEffectCost) {
            *error = {line, tooLarge("the effect's passes together", total, kMaxGlslEffectCost)};
            return false;
        }
        return true;
    };
    // Within a pass the vertex stage is checked before the pixel stage, so its error wins when
    // both are too large.
    for (const TechniqueDecl& technique : model.techniques)
        for (const PassDecl& pass : technique.passes)
            if (!count(pass.vertexShader, StageKind::Vertex, pass.line) ||
                !count(pass.pixelShader, StageKind::Pixel, pass.line))
                return false;
    // Reduce stages are counted after every pass, at the line of their derived texture.
    for (const ParameterDecl& parameter : model.parameters)
        if (!parameter.derived.reduce.empty() &&
            !count(parameter.derived.reduce, StageKind::Reduce, parameter.derived.line))
            return false;
    return true;
}

}  // namespace fx
