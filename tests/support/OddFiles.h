#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>

// What a loader may meet where it expects a preset or state file, and must
// refuse at once: a folder, a pipe (opening it for reading waits for a
// writer), a device without end, a document larger or nested deeper than any
// this system writes.
enum class EOddFile
{
  kFolder,
  kPipe,
  kEndlessDevice,
  kHugeDocument,
  kDeepDocument
};

inline const char* OddFileName(EOddFile kind)
{
  switch (kind)
  {
    case EOddFile::kFolder: return "Folder";
    case EOddFile::kPipe: return "Pipe";
    case EOddFile::kEndlessDevice: return "EndlessDevice";
    case EOddFile::kHugeDocument: return "HugeDocument";
    case EOddFile::kDeepDocument: return "DeepDocument";
  }
  return "";
}

// A document of this plug-in (vendor "Corvelline", product "Nubrik") that
// would set "Freq 1" to 100, with `inner` inside its root element.
inline std::string PresetDocumentAround(const std::string& inner)
{
  return "<?xml version=\"1.0\" ?>\n<PresetXMLTree version=\"1\"><PluginVendor>Corvelline</PluginVendor>"
         "<PluginName>Nubrik</PluginName><PluginVersion>3.2.5</PluginVersion>" +
         inner +
         "<Preset name=\"Odd\"><Parameter><Param name=\"Freq 1\" val=\"100\" /></Parameter></Preset>"
         "</PresetXMLTree>\n";
}

inline bool MakeOddFile(const std::string& path, EOddFile kind)
{
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  switch (kind)
  {
    case EOddFile::kFolder: return std::filesystem::create_directory(path, ec);
    case EOddFile::kPipe: return ::mkfifo(path.c_str(), 0600) == 0;
    case EOddFile::kEndlessDevice:
      std::filesystem::create_symlink("/dev/zero", path, ec);
      return !ec;
    case EOddFile::kHugeDocument:
    {
      std::ofstream(path) << PresetDocumentAround("<!--" + std::string(size_t(2) << 20, 'x') + "-->");
      const auto size = std::filesystem::file_size(path, ec);
      return !ec && size > (size_t(2) << 20);
    }
    case EOddFile::kDeepDocument:
    {
      std::string deep;
      for (int i = 0; i < 40000; ++i)
        deep += "<Data>";
      for (int i = 0; i < 40000; ++i)
        deep += "</Data>";
      std::ofstream(path) << PresetDocumentAround(deep);
      return std::filesystem::is_regular_file(path, ec);
    }
  }
  return false;
}

// Runs f and tells whether it returned within the time allowed. A call that
// waits on the pipe at pipePath is let go by a writer that opens and closes
// it, so that a failing test ends instead of hanging.
inline bool ReturnsPromptly(const std::function<void()>& f, const std::string& pipePath,
                            std::chrono::seconds allowed = std::chrono::seconds(20))
{
  std::future<void> done = std::async(std::launch::async, f);
  if (done.wait_for(allowed) == std::future_status::ready)
  {
    done.get();
    return true;
  }
  while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready)
  {
    const int fd = ::open(pipePath.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0)
      ::close(fd);
  }
  done.get();
  return false;
}
