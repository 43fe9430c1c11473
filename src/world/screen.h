// Interface elements stay fixed on screen: these turn a screen position into
// coordinates under whatever drawing origin is set.
#pragma once

float screenx(float x);
float screeny(float y);
