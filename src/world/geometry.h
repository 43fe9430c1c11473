// Small geometry and timing helpers used by every object kind.
// Angles are degrees, counter-clockwise on screen: 0 right, 90 up,
// 180 left, 270 down.
#pragma once

// Production time in ms of unit type t (1..5); 0 for any other t.
float buildtime(int t);
// Direction from (x1, y1) to (x2, y2), in [0, 360); equal points give 270.
float angleto(float x1, float y1, float x2, float y2);
float distance(float x1, float y1, float x2, float y2);
// 1 when a and b are at most tol degrees apart, the short way round.
int anglesnear(float a, float b, float tol);
// One step into 0..360: a - 360 above 360, a + 360 below 0.
float wrapangle(float a);
// Turns a toward b by step, the shorter way; b once it is within step.
float turntoward(float a, float b, float step);
// 1 when (x, y) lies in the rectangle, borders included; with boxworld set
// the point is taken as world and tested on screen.
int pointinrect(int x, int y, int x1, int y1, int x2, int y2);
// v truncated toward zero into lo..hi; NaN gives lo. Values from other
// machines reach grid lookups: a plain int() of a huge float is undefined.
int clampint(float v, int lo, int hi);
// Outlines the rectangle with four lines.
void drawbox(int x1, int y1, int x2, int y2);
