// The tables of the server's database.
#pragma once

namespace qx::local {

class Database;

// Brings a new or an older file up to date. A file of a newer program is an error.
void UpdateSchema(Database& database);

}  // namespace qx::local
