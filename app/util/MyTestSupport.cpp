/*
 * Creates the one shared instance on first use; changes to it persist.
 */
#include "util/MyTestSupport.h"

MyTestSupport& MyTestSupport::get()
{
    static MyTestSupport support;
    return support;
}
