#pragma once
// The nearest-name helper lives in core now; this keeps older includes working.
#include "platform/core/NearestName.h"
