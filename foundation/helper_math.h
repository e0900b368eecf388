#pragma once
// Numeric, geometric and colour helpers. Pure functions, safe on any thread.
// Helper::Round (half away from zero) is the rounding rule of the program.

#include <QColor>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

namespace Helper {

// ---- numbers
int Round(float x);
float RoundToDecimals(float x, unsigned decimals);
float LogBase(float base, float x);
bool FuzzyEqual(float a, float b);
bool IsInRange(int value, int minimum, int maximum);
bool IsValidIndex(int index, int count);
int WrapToRange(int value, int minimum, int maximum);
float NormalizeAngle(float degrees);
int LerpInt(int a, int b, float t);
unsigned short LerpUShort(unsigned short a, unsigned short b, float t);
int PingPongInt(int a, int b, float t);
float CyclePhase(float time, float period, float offset);

// ---- geometry
float DistanceSquared(const QPointF& a, const QPointF& b);
float Distance(const QPointF& a, const QPointF& b);
int DistanceRounded(const QPoint& a, const QPoint& b);
// Degrees, 0 pointing right, counter-clockwise on screen, in 0..360.
float AngleBetween(const QPointF& from, const QPointF& to);
QPoint MinPoint(const QPoint& a, const QPoint& b);
QPoint MaxPoint(const QPoint& a, const QPoint& b);
QPoint ClampPoint(const QPoint& value, const QPoint& a, const QPoint& b);
QPointF ClampPointF(const QPointF& value, const QPointF& a, const QPointF& b);
void ClampRect(QRect& rect, const QRect& bounds);
QPoint ToPoint(const QPointF& point, bool round);
// Mode 1 keeps the width, 2 the height, any other fits inside the size.
QSizeF ScaleToAspectF(const QSizeF& size, const QSizeF& aspectSource, int mode);
QSize ScaleToAspect(const QSize& size, const QSize& aspectSource, int mode);
bool RectExceedsSize(const QRect& rect, const QPoint& size);
bool RectCoversSize(const QRect& rect, const QSize& size);
bool RectFExceedsSize(const QRectF& rect, const QPointF& point);
bool IsInsideSize(const QPoint& point, const QSize& size);
bool FuzzyEqualPoint(const QPointF& a, const QPointF& b);

// ---- colours
QColor LerpColor(const QColor& from, const QColor& to, float t);
QColor PingPongColor(const QColor& a, const QColor& b, float t);
int ColorDistance(const QColor& a, const QColor& b);
// An RGB colour with its largest channel raised to full: every channel divided
// by the largest (as fractions), bounded to 0..1. Black and non-RGB colours
// come back unchanged.
QColor NormalizeColorBrightness(const QColor& color);

} // namespace Helper
