#pragma once
// The typed errors, under the platform layer's names: the layer and the windows raise them as
// platform::InOutError and so on.
#include "shared/errors.h"

namespace platform {
using shared::ConversionError;
using shared::DamagedFileError;
using shared::FileOpenError;
using shared::GridFileError;
using shared::InOutError;
using shared::IniWriteError;
using shared::KontavoError;
} // namespace platform
