/*
 * Keeps one hosts file reader per thread, made at the first request for an entry and discarded
 * when the directory is set, so the next request starts afresh there.
 */
#include "print_hosts.h"

#include <memory>
#include <string>

#include "common/hosts_file.h"

namespace {
thread_local std::unique_ptr<HostsFileReader> hosts_reader;
thread_local std::string hosts_directory;
}  // namespace

void SetPrintHostsDirectory(const char* directory) {
  hosts_reader.reset();
  hosts_directory = directory ? directory : "";
}

hostent* GetPrintHostsEntry() {
  if (!hosts_reader) hosts_reader = std::make_unique<HostsFileReader>(kPrintClientHosts, hosts_directory);
  return GetHostsEntry(*hosts_reader);
}

void ClosePrintHostsFile() {
  // A reader not yet made is not made just to be closed.
  if (hosts_reader) CloseHostsFile(*hosts_reader);
}
