#pragma once

/// How a picture fills its box.
enum class BoxFit { Fill, Contain, Cover, FitWidth, FitHeight, None, ScaleDown };
