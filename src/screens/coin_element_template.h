// The coin counter's template ("Element/CoinElement"), shared by every screen set that shows it.
#pragma once

namespace ak {

// Registers the template unless one is registered already.
void RegisterCoinElementTemplate();

}  // namespace ak
