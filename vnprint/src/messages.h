// The engine's message texts: strings of the resource library, formatted
// with the arguments given (%s a text, %d/%ld/%u a number, %% a percent
// sign; a conversion without an argument left stays as written) into a
// bounded buffer and shown in a message box without owner or caption.
#pragma once

#include <initializer_list>
#include <string>
#include <variant>

#include "windows.h"

// The module whose strings are the message texts (the resource library).
void SetMessageLibrary(HINSTANCE library);
HINSTANCE MessageLibrary();

// Loads a string of the message library into buffer (cut to size);
// empty when it is missing.
void LoadMessageText(UINT id, char* buffer, int size);

using MessageArg = std::variant<const char*, long>;
// The text formatted with at most three arguments, cut to 203 characters.
std::string FormatMessageText(const char* format, std::initializer_list<MessageArg> args);
// String id formatted and shown with MessageBox(NULL, text, NULL, MB_OK).
void ShowMessage(UINT id, std::initializer_list<MessageArg> args = {});
inline void ShowMessage(UINT id, const char* text) { ShowMessage(id, {MessageArg(text)}); }
inline void ShowMessage(UINT id, long number) { ShowMessage(id, {MessageArg(number)}); }
