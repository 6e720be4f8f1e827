// tavo-tabledump <install folder> [table...]: loads the game tables from the folder's data set as the game does at
// start-up and writes each named table (every table without names) record by record, with the slot names, for
// people who edit the data files.
#include "gamedata/GameTables.h"
#include "platform/fs/FileSystem.h"
#include "tools/tabledump/TableDump.h"

#include <cstdio>
#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <install folder> [table...]\ntables:", argv[0]);
        for (const std::string_view name : tabledump::TableNames()) {
            std::fprintf(stderr, " %.*s", static_cast<int>(name.size()), name.data());
        }
        std::fprintf(stderr, "\n");
        return 2;
    }
    if (!platform::fs::SetCurrentFolder(argv[1])) {
        std::fprintf(stderr, "tavo-tabledump: cannot enter %s\n", argv[1]);
        return 1;
    }
    const bool loaded = RV_GameSystem::LoadDatabases();
    std::vector<std::string_view> tables(argv + 2, argv + argc);
    if (tables.empty()) {
        tables = tabledump::TableNames();
    }
    int result = loaded ? 0 : 1;
    for (const std::string_view table : tables) {
        if (!tabledump::DumpTable(table, std::cout)) {
            std::fprintf(stderr, "tavo-tabledump: no table %.*s\n", static_cast<int>(table.size()), table.data());
            result = 2;
        }
    }
    return result;
}
