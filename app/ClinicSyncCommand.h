#pragma once

#include <string>

// "marevo --sync": one whole clinic sync of a data folder, without a window. Exits 0, or
// 1 with one line saying why (server unreachable, refused password, newer schema, full
// disk, no server set).
class ClinicSyncCommand {
public:
    static int run(int argc, char** argv, std::string const& dataFolder);
};
