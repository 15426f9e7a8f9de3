// Which workstation file a TFTP request may reach. An absolute path that
// BOOTP.INI names (a "Files" value or an "Access" key) may be read wherever
// it lies, since routers ask for exactly the path their BOOTP reply gave;
// every relative name, listed or not, only below the TFTP root ([Server]
// TFTPRoot, default the current directory), where its links lead included.
// Names with a ".." component are never served.
#pragma once

#include <string>

struct TftpPathCheck
{
    bool allowed = false;
    std::string path; // the file to open: the name itself when absolute, else below the root
    std::string root; // set when the file must be opened below this directory
};

// TRUE when one of the '/' or '\' separated components is "..".
bool HasParentComponent(const std::string& name);
// The absolute, symbolic-link free TFTP root; empty when it does not exist.
std::string TftpRootDirectory();
// A "Files" value equal to the name, or an "Access" key of that name.
bool IsNamedInIni(const std::string& name);
// The file a read of the name opens, when it may be read.
TftpPathCheck ResolveTftpRead(const std::string& name);
// The file a write of the name creates; the "Access" check is the caller's.
// A relative name stays below the root, which the opener checks again.
TftpPathCheck ResolveTftpWrite(const std::string& name);
// TRUE for an existing regular file (a symbolic link followed); checked
// without opening it, so a FIFO never blocks the caller.
bool IsRegularFile(const std::string& path);
// TRUE when the open descriptor's file lies below the root (or is it).
bool DescriptorStaysBelow(int descriptor, const std::string& root);
