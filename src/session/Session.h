#pragma once
// The session services every screen uses.
#include "session/KeySets.h"
#include "session/Lookups.h"
#include "session/SessionError.h"
#include "session/SessionParams.h"
#include "session/SqlText.h"
#include "session/Terminal.h"
#include "session/TextCodes.h"
