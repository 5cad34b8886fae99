// Runs one folder walk for bench/walks/run.sh and writes its answer to stdout:
//   verdel_walks_bench tree DIR           read_dir_tree through the dispatcher,
//                                         answered as JSON text, as for the page
//   verdel_walks_bench tree-records DIR   the walk alone: read_tree's records,
//                                         one line per node
//   verdel_walks_bench search DIR QUERY   search_dir through the dispatcher,
//                                         answered as JSON text
// The number of nodes, hits or bytes of the tree's JSON text goes to stderr.
#include <cstdio>
#include <iostream>
#include <string>

#include "core/commands.hpp"
#include "core/walks.hpp"

namespace {

using namespace verdel::core;

// One path per line, as find prints them.
std::size_t print_records(const std::vector<TreeNode>& nodes) {
    std::size_t count = nodes.size();
    for (const TreeNode& node : nodes) {
        std::fwrite(node.path.data(), 1, node.path.size(), stdout);
        std::fputc('\n', stdout);
        if (node.children) count += print_records(*node.children);
    }
    return count;
}

int fail(const std::string& error) {
    std::cerr << error << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "tree-records" && argc == 3) {
        const auto tree = read_tree(argv[2], false);
        if (!tree) return fail(tree.error());
        const std::size_t count = print_records(*tree);
        std::cerr << count << " nodes\n";
        return 0;
    }

    nlohmann::json args;
    std::string command;
    if (mode == "tree" && argc == 3) {
        command = "read_dir_tree";
        args = {{"path", argv[2]}, {"showAll", false}};
    } else if (mode == "search" && argc == 4) {
        command = "search_dir";
        args = {{"dir", argv[2]}, {"query", argv[3]}};
    } else {
        std::cerr << "usage: verdel_walks_bench tree DIR | tree-records DIR | search DIR QUERY\n";
        return 2;
    }
    PendingOpen pending{std::nullopt};
    HostContext context{pending, {}, nullptr};
    auto prepared = prepare_command(command, args, context);
    if (!prepared) return fail(prepared.error());
    const auto answer = prepared->run();
    if (!answer) return fail(answer.error());
    std::fwrite(answer->data(), 1, answer->size(), stdout);
    if (mode == "search") {
        // Inside a JSON string a quote is escaped, so the member name marks one hit each.
        std::size_t hits = 0;
        for (auto at = answer->find(",\"line\":"); at != std::string::npos;
             at = answer->find(",\"line\":", at + 1)) {
            ++hits;
        }
        std::cerr << hits << " hits\n";
    } else {
        std::cerr << answer->size() << " bytes of JSON text\n";
    }
    return 0;
}
