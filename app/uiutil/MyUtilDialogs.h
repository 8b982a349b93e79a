#pragma once

/// What tests need of the dialog members of MyUtil.
namespace MyUtilDialogs {
/// Forgets the host name and machine identifier kept for the process.
void resetIdentityCache();
}
