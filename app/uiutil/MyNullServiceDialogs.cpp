/*
 * Passes the unserved call to unserved() first, then tells the user in a toast.
 */
#include "util/MyNullService.h"

#include "util/MyUtil.h"

void MyNullService::notAvailable(const char* interfaceName, const char* operation)
{
    unserved(interfaceName, operation);
    MyUtil::myToast(MyUtil::fordit2(QStringLiteral("This_part_of_the_program_is_not_available_yet_")), false);
}
