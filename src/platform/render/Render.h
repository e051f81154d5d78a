#pragma once
// Everything that draws, in one include.
#include "platform/render/FollowCamera.h"
#include "platform/render/Renderers.h"
#include "platform/render/Sprite.h"
