/*
 * Counts living instances, so nested ones keep errors quiet until the last ends.
 */
#include "util/MyQuietErrors.h"

namespace {

int g_depth = 0;

} // namespace

MyQuietErrors::MyQuietErrors() { ++g_depth; }

MyQuietErrors::~MyQuietErrors() noexcept { --g_depth; }

bool MyQuietErrors::active() { return g_depth > 0; }
