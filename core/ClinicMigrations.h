#pragma once

#include <string>
#include <vector>

// The clinic server's schema, one statement list per version from 1 on, built into the
// program from server/migrations/ so that a tablet brings any server up to what it knows.
std::vector<std::string> const& clinicMigrations();
