#pragma once

#include <string>

namespace battlerun {

// Whether the battle created found the models of its forces: each soldier, vehicle and gun that shows a model of
// its own loaded it as the battle was set up. A data set written without its unit models still plays, but its
// vehicles and guns, whose movement follows their models' frames, never move. Empty when every one has his model,
// else what is missing, in words.
std::string MissingUnitModels();

} // namespace battlerun
