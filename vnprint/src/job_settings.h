// JobSettings: the one printer connection of a VNPRINT instance, with the
// job engine's working fields (socket, send buffer, exchange state) and
// the settings kept in job files. The document owns it; the engine, the
// frame and the dialogs reach it through CurrentSettings().
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "windows.h"
#include "win/winsock.h"

// The size of the send buffer: 512 bytes and 8 of room for the expansion
// of the last character a text formatter queues.
constexpr int kSendChunk = 512;
constexpr int kSendRoom = 8;

// LPD exchange states (nLpdState).
enum LpdState : short {
  LPD_NONE = -1,
  LPD_RECEIVE_JOB = 0,
  LPD_DATA_COMMAND = 1,
  LPD_DATA = 2,
  LPD_CONTROL_LINES = 3,
  LPD_CONTROL_COMMAND = 4,
  LPD_CONTROL_TEXT = 5,
  LPD_QUEUE_STATUS = 10,
  LPD_REMOVE = 20,
};

// nConnState
enum : short { CONN_CONNECTING = 0, CONN_OPEN = 1, CONN_CLOSED = 2 };

struct JobSettings {
  int pFile = -1;  // DOS handle of the file being sent, -1 when none
  short bAbort = 0;
  short nConnState = CONN_CLOSED;
  SOCKET hSocket = INVALID_SOCKET;
  short nSendCount = 0;
  char szControl[512] = "";
  BYTE sendBuf[kSendChunk + kSendRoom] = {};
  short bConnectNeeded = 1;
  char szHost[40] = "";
  char szUser[40] = "";
  char szExtra[40] = "";
  short bChanged = 0;
  short nProtocol = -1;  // -1 none chosen, 0 LPD, 1 direct
  short bBusy = 0;
  char szDataName[32] = "";
  char szQueue[41] = "lp";
  short nLpdFormat = 0;
  WORD nReserved = 0;
  short nLpdState = LPD_NONE;
  short bHeaderPending = 0;
  short nCopies = 1;
  short bEscO = 0;
  short nMode = 0;
  short nFormsPerPage = 1;
  short nFormLength = 63;
  short nFormWidth = 80;
  short bPageHeader = 1;
  short nLeftMargin = 0;
  short nSendOffset = 0;
  char szLanguage[150] = "";  // string 904 by default, set by the document
  char szOutlines[4] = "off";
  char szRules[4] = "off";
  short bLastChunk = 0;
  HWND hFrameWnd = 0;
};

// Copies text into a field of its record, cut to the field's size; the
// field always ends with its terminator. Returns false when it was cut.
bool CopyField(char* field, size_t size, const char* text, size_t length);
template <size_t N>
bool CopyField(char (&field)[N], const char* text, size_t length) {
  return CopyField(field, N, text, length);
}
template <size_t N>
bool CopyField(char (&field)[N], const char* text) {
  return CopyField(field, N, text, text ? std::char_traits<char>::length(text) : 0);
}

// A protocol word as read from a job file: 1 is the direct connection, -1
// none chosen, every other value the LPD protocol.
short ProtocolFromFile(short value);

// The settings of this program instance (those of its one document), or
// null before the document exists.
JobSettings* CurrentSettings();
void SetCurrentSettings(JobSettings* settings);
