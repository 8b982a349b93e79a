/*
 * Builds, copies and tests one search's record of choices, which are plain strings compared
 * exactly and with case, so a null or unknown value answers false to each test below.
 */
#include "search/MySearchParam.h"

std::shared_ptr<MySearchParam> MySearchParam::fromEmpty()
{
    auto param = std::make_shared<MySearchParam>();
    param->searchType = QStringLiteral("WORDSTART");
    param->searchAccents = QStringLiteral("WITHACCENTS");
    param->searchWhere = QStringLiteral("WHERETEXT");
    param->searchInterval = QStringLiteral("ENTIRE");
    return param;
}

// Uses the copy constructor, so a field added to the class is copied without a change here.
std::shared_ptr<MySearchParam> MySearchParam::clone() const { return std::make_shared<MySearchParam>(*this); }

bool MySearchParam::isWordPortion() const { return searchType == QLatin1String("WORDPORTION"); }
bool MySearchParam::isWithoutAccents() const { return searchAccents == QLatin1String("WITHOUTACCENTS"); }
bool MySearchParam::isWhereText() const { return searchWhere == QLatin1String("WHERETEXT"); }
bool MySearchParam::isWhereTransliteration() const { return searchWhere == QLatin1String("WHERETRANSLITERATION"); }
bool MySearchParam::isWhereCode() const { return searchWhere == QLatin1String("WHERECODE"); }
