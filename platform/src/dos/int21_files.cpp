// Creating and closing files and character devices (3Ch, 3Eh) and the
// device information of a handle (4400h, 4401h). The printer and serial
// ports are what WIN16.INI [ports] makes them ("LPT1=/host/file" appends
// to that file, a host directory gets a new job file per open); a port that
// is not set, and the null device NUL, cannot be opened (never a disk file
// of that name).
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

#include "dos/drive_backend.h"
#include "dos/files.h"
#include "dos/int21_internal.h"
#include "dos/paths.h"
#include "dos/v86mem.h"
#include "win/kernel.h"

namespace win16::dos {
namespace {

constexpr WORD kIsDevice = 0x0080;
constexpr WORD kNotEof = 0x0040;
constexpr int kNameLimit = 128;

// The device information of the handles opened on character devices, each
// with the host file it was opened on, so that a reused number is not taken
// for the device.
struct DeviceHandle {
  dev_t device;
  ino_t inode;
  WORD info;
};
struct DeviceHandles {
  std::mutex lock;
  std::map<int, DeviceHandle> handles;
};
DeviceHandles& Devices() {
  static DeviceHandles devices;
  return devices;
}

std::optional<struct stat> HostFileOf(int handle) {
  int fd = HostDescriptor(handle);
  struct stat st {};
  if (fd < 0 || fstat(fd, &st) != 0) return std::nullopt;
  return st;
}

std::optional<WORD> DeviceInfoOf(int handle) {
  std::optional<struct stat> st = HostFileOf(handle);
  if (!st) return std::nullopt;
  std::lock_guard<std::mutex> guard(Devices().lock);
  auto it = Devices().handles.find(handle);
  if (it == Devices().handles.end() || it->second.device != st->st_dev || it->second.inode != st->st_ino)
    return std::nullopt;
  return it->second.info;
}

// "LPT1", "lpt1:", "C:\X\PRN.TXT": the device a DOS name means, or "".
std::string DeviceName(std::string name) {
  if (!name.empty() && name.back() == ':') name.pop_back();
  size_t start = name.find_last_of("\\/:");
  std::string base = start == std::string::npos ? name : name.substr(start + 1);
  size_t dot = base.find('.');
  if (dot != std::string::npos) base.resize(dot);
  for (char& c : base) c = char(toupper((unsigned char)c));
  if (base == "PRN") return "LPT1";
  if (base == "AUX") return "COM1";
  if (base == "NUL") return base;
  if (base.size() == 4 && base[3] >= '1' && base[3] <= '4' && (base.rfind("LPT", 0) == 0 || base.rfind("COM", 0) == 0))
    return base;
  return "";
}

// The host file a port writes to: [ports] LPT1 (or "LPT1:"); a directory
// gets a new job file.
std::optional<std::string> PortTarget(const std::string& port) {
  char value[260] = "";
  GetPrivateProfileString("ports", port.c_str(), "", value, sizeof value, "WIN16.INI");
  if (!value[0]) GetPrivateProfileString("ports", (port + ":").c_str(), "", value, sizeof value, "WIN16.INI");
  std::string target = value;
  if (target.empty() || target[0] == '|') return std::nullopt;
  struct stat st {};
  if (stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    for (int n = 1; n < 100000; ++n) {
      char job[32];
      snprintf(job, sizeof job, "/%s-%05d.PRN", port.c_str(), n);
      if (access((target + job).c_str(), F_OK) != 0) return target + job;
    }
    return std::nullopt;
  }
  return target;
}

void CreateDevice(CLIENT_REGS* r, const std::string& device) {
  std::optional<std::string> host = device == "NUL" ? std::nullopt : PortTarget(device);
  if (!host) return FailCall(r, DOSERR_ACCESS_DENIED, ERRLOC_SERDEV);
  OpenRequest request;
  request.access = kAccessWrite;
  request.create = true;
  request.append = true;
  int error = 0;
  int handle = OpenHostHandle(*host, request, &error);
  if (handle < 0) return FailCall(r, WORD(error), ERRLOC_SERDEV);
  std::optional<struct stat> st = HostFileOf(handle);
  if (st) {
    WORD info = WORD(kIsDevice | kNotEof);
    std::lock_guard<std::mutex> guard(Devices().lock);
    Devices().handles[handle] = {st->st_dev, st->st_ino, info};
  }
  r->AX = WORD(handle);
  Succeed(r);
}

// A printer port that a drive backend takes jobs for: each open is a new
// job file in the backend's root.
void CreateBackendJob(CLIENT_REGS* r, const std::string& device) {
  std::optional<BackendPort> port = PortBackendOf(device);
  if (!port) return FailCall(r, DOSERR_ACCESS_DENIED, ERRLOC_SERDEV);
  OpenRequest request;
  request.access = kAccessWrite;
  request.create = true;
  request.exclusive = true;
  uint64_t file = 0;
  if (int e = port->backend->Open(port->job, request, &file)) return FailCall(r, WORD(e), ERRLOC_NET);
  int error = 0;
  int handle = OpenBackendFileHandle(port->backend, file, request, &error);
  if (handle < 0) return FailCall(r, WORD(error), ERRLOC_NET);
  r->AX = WORD(handle);
  Succeed(r);
}

// The drive a file handle's host file lies on (0 = A), C: when unknown.
WORD DriveOfFile(int handle) {
  int fd = HostDescriptor(handle);
  char link[64], target[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, target, sizeof target - 1);
  if (n <= 0) return 2;
  target[n] = 0;
  std::optional<std::string> dos = DosFromHost(target);
  if (!dos || dos->empty()) return 2;
  return WORD(toupper((unsigned char)(*dos)[0]) - 'A');
}

}  // namespace

// 3Ch: DS:DX = name, CX = attributes (bit 0: read-only). AX = the handle.
void CreateFile(CLIENT_REGS* r) {
  char name[kNameLimit];
  if (Copy_Client_String(r->DS, r->DX, name, sizeof name) < 0) return FailCall(r, DOSERR_PATH_NOT_FOUND, ERRLOC_DISK);
  std::string device = DeviceName(name);
  if (!device.empty() && PortBackendOf(device)) return CreateBackendJob(r, device);
  if (!device.empty()) return CreateDevice(r, device);
  OpenRequest request;
  request.access = kAccessReadWrite;
  request.create = true;
  request.truncate = true;
  request.read_only = (r->CX & 0x01) != 0;
  int error = 0;
  int handle = OpenHandle(name, request, &error);
  if (handle < 0) return FailCall(r, WORD(error), ERRLOC_DISK);
  r->AX = WORD(handle);
  Succeed(r);
}

// 3Eh: BX = handle.
void CloseFile(CLIENT_REGS* r) {
  int error = 0;
  if (!CloseHandle(r->BX, &error)) return FailCall(r, WORD(error));
  std::lock_guard<std::mutex> guard(Devices().lock);
  Devices().handles.erase(r->BX);
  Succeed(r);
}

// 4400h: DX = the device information of handle BX. 4401h: DL becomes the
// device information of a character device (DH must be 0).
void DeviceIoctl(CLIENT_REGS* r) {
  int handle = r->BX;
  if (r->AL() != 0x00 && r->AL() != 0x01) return FailCall(r, DOSERR_INVALID_FUNCTION);
  if (HostDescriptor(handle) < 0) return FailCall(r, DOSERR_INVALID_HANDLE);
  std::optional<WORD> device = DeviceInfoOf(handle);
  if (r->AL() == 0x00) {
    r->DX = device ? *device : DriveOfFile(handle);
    return Succeed(r);
  }
  if (!device) return FailCall(r, DOSERR_INVALID_FUNCTION);
  if (r->DH() != 0) return FailCall(r, DOSERR_INVALID_DATA);
  std::lock_guard<std::mutex> guard(Devices().lock);
  Devices().handles[handle].info = WORD((r->DL() | kIsDevice) & 0x00FF);
  Succeed(r);
}

}  // namespace win16::dos
