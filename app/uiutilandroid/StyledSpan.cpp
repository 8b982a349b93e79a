#include "uiutilandroid/StyledSpan.h"

StyledSpan::~StyledSpan() noexcept = default;
