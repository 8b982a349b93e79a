/*
 * Turns the inherited scroll view sideways by clearing its vertical flag.
 */
#include "uiutilandroid/HorizontalScrollView.h"

HorizontalScrollView::HorizontalScrollView() { vertical = false; }
