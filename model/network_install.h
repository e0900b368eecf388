#pragma once
// Network files and the engine: the current network (with its training
// state and pair) to file values, and file values into the current network
// or a slot of the model store. A file that the reader refuses changes
// nothing in the engine.

#include "model/network_file.h"

#include <QString>

#include <cstdint>

namespace NetworkInstall {

// The engine's current network (description, training state, matrices and,
// withImages, the training pair) as file values.
SNetworkFileData currentNetwork(bool withImages);

// Replaces the current network by data (seed: the panel's random-seed value)
// and, withImages, the training pair. False with error when the engine
// cannot hold it (no network then, as after a failed creation).
bool setCurrentNetwork(const SNetworkFileData& data, std::uint32_t seed, bool withImages, QString* error = nullptr);

// Defines model slot (0..255) with data. False with error for a slot out of
// range or a failed allocation (the slot is then undefined).
bool setSlot(const SNetworkFileData& data, int slot, QString* error = nullptr);

// Reads a network file into a slot; a refused file leaves the slot as it was.
bool loadIntoSlot(const QString& settingsPath, int slot, QString* error = nullptr);
// Reads a network file into the current network; a refused file leaves it as it was.
bool loadCurrent(const QString& settingsPath, std::uint32_t seed, bool withImages, QString* error = nullptr);

}  // namespace NetworkInstall
