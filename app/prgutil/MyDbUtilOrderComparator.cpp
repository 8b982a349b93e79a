/*
 * Sorts modules by the code read from each one during the comparison; a module whose code cannot
 * be read counts as having an empty code and so comes before those with one.
 */
#include "prgutil/MyDbUtilOrderComparator.h"

#include "db/MyDb.h"
#include "util/MyException.h"

#include <cstdio>

namespace {

QString codeOf(MyDb& db)
{
    try {
        const QString code = db.getModuleCode();
        return code.isNull() ? QString(QLatin1String("")) : code;
    } catch (const MyException& e) {
        std::fprintf(stdout, "%s\n%s\n", e.what(), e.stackTrace().toUtf8().constData());
    } catch (const std::exception& e) {
        std::fprintf(stdout, "%s\n", e.what());
    }
    return QStringLiteral("");
}

} // namespace

int MyDbUtilOrderComparator::compare(const std::shared_ptr<MyDb>& a, const std::shared_ptr<MyDb>& b) const
{
    // Two absent entries tie, which keeps the order consistent.
    if (!a && !b)
        return 0;
    if (!a)
        return 1;
    if (!b)
        return -1;
    const int c = codeOf(*a).compare(codeOf(*b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
