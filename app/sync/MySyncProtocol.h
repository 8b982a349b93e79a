#pragma once
// The words of the sync and account protocol, spoken by the program and by
// the sync server alike: a name changed on one side only would be a request
// that the other side never answers.

#include <QLatin1String>

namespace MySyncProtocol {

/// Every request's address: the base address, this, the service's code, then "&operation=" and the keys.
inline constexpr QLatin1String requestPath("index.php?option=ror_izazerorod&tmpl=component&code=");

// The services (the request key "code").
inline constexpr QLatin1String syncService("prgsync");
inline constexpr QLatin1String accountService("prgreg");

// Operations of the sync service.
inline constexpr QLatin1String opConnect("CONNECT");
inline constexpr QLatin1String opReserve("PREPARE_UPLOAD_RESERVE");
inline constexpr QLatin1String opDeleteUpload("DELETE_UPLOAD");
inline constexpr QLatin1String opUpload("UPLOAD");
inline constexpr QLatin1String opDownload("DOWNLOAD");
// Operations of the account service.
inline constexpr QLatin1String opCheckEmail("REG_CHECK_EMAIL");
inline constexpr QLatin1String opRegisterUser("REG_USER");
inline constexpr QLatin1String opForgottenPassword("REG_SEND_EMAIL_FORGOTTEN_PASSWORD");

// Request keys.
inline constexpr QLatin1String keyCode("code");
inline constexpr QLatin1String keyOperation("operation");
inline constexpr QLatin1String keyEmail("email");
inline constexpr QLatin1String keyPwbc("pwbc");
inline constexpr QLatin1String keyPw("pw");
inline constexpr QLatin1String keyNewPw("newpw");
inline constexpr QLatin1String keyNewPwbc("newpwbc");
inline constexpr QLatin1String keyFullname("fullname");
inline constexpr QLatin1String keyListcode("listcode");
inline constexpr QLatin1String keyHostLanguage("hostlanguage");
inline constexpr QLatin1String keyLanguage("language");
inline constexpr QLatin1String keyPlatform("platform");
inline constexpr QLatin1String keyProgramTypeAccount("program_type");
inline constexpr QLatin1String keyProgramType("programtype");
inline constexpr QLatin1String keyEmailRandom("email_random");
inline constexpr QLatin1String keyAllShortTableNames("all_short_table_names");
inline constexpr QLatin1String keyDevId("dev_id");
inline constexpr QLatin1String keyDevUpId("dev_up_id");
inline constexpr QLatin1String keyComputer("computer");
inline constexpr QLatin1String keyFullUpload("full_upload");
inline constexpr QLatin1String keyServerUpId("server_up_id");
inline constexpr QLatin1String keyServerUpIdRandom("server_up_id_random");
inline constexpr QLatin1String keyTableMaxId("table_max_id");
inline constexpr QLatin1String keyReserveCount("reserve_count");
inline constexpr QLatin1String keyShortTableName("short_table_name");
inline constexpr QLatin1String keyXmlData("xml_data");
inline constexpr QLatin1String keyLastShortTableName("last_short_table_name");
inline constexpr QLatin1String keyLastTableUniqueCode("last_table_unique_code");

// Answer elements and their attributes (the request keys above double as
// elements where the names are the same: dev_id, server_up_id, xml_data …).
inline constexpr QLatin1String tagAnswer("answer");
inline constexpr QLatin1String tagError("error");
inline constexpr QLatin1String tagRegEmailId("reg_email_id");
inline constexpr QLatin1String tagMustContinue("mustcontinue");
inline constexpr QLatin1String tagReserve("reserve");
inline constexpr QLatin1String tagTableCount("tablecount");
inline constexpr QLatin1String tagAskForDelete("ask_for_delete");
inline constexpr QLatin1String attrFrom("from");
inline constexpr QLatin1String attrTo("to");
inline constexpr QLatin1String attrDel("del");
inline constexpr QLatin1String attrShortTable("short_table");
inline constexpr QLatin1String attrCount("count");
inline constexpr QLatin1String attrPassword("password");

// The row form and the deletion form.
inline constexpr QLatin1String tagColumn("c");
inline constexpr QLatin1String attrColumnName("n");
inline constexpr QLatin1String tagShortTable("short_table");
inline constexpr QLatin1String tagUnique("unique");

/// The refusal of a login; the program opens the account dialog on it, so every failed login says it.
inline constexpr QLatin1String incorrectPassword("Incorrect password");

} // namespace MySyncProtocol
