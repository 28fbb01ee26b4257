// What a "mailto:" address may ask of the mail program that opens it.
#pragma once

#include <string>
#include <string_view>

// The address as a mail form has it: the recipients, "to", "cc", "subject" and "body". Any other
// field, such as an attachment or a further header, is dropped, and a field other than the body
// ends at its first line break, raw or escaped, so that no field adds a header line of its own.
// An address of any other scheme comes back as it is.
std::string MailFormAddress(std::string_view url);
