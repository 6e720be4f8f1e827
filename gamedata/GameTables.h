#pragma once

#include <string>

namespace RV_GameSystem {

// Empties every table the database load fills.
void ClearGameTables();

// The start-up load, in its order: the default animation index and every animation file, the used-name reset, the
// element table ("3d_elements.txt"), the units, weapons, vehicles and groups (each kind's Allied file, then its
// German file), the links between them, the weather values. False when a file could not be read; the others
// still load.
bool LoadDatabases();
// The first of the element, unit, weapon, vehicle and group files LoadDatabases reads that the install folder lacks,
// as a path of the folder; empty when all are there.
std::string MissingDatabaseFile();

// Makes the options record with its defaults, takes over "options.sav" and lends the record to its users (the
// options holder and the texture folder choice), taking back a record lent before.
void StartOptions();
// Saves the options record and takes it back from its users.
void StopOptions();

} // namespace RV_GameSystem
