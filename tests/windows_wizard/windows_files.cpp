#include "windows_files.h"

#include <windows.h>

#include "payload/payload.h"

FolderMovedAside::FolderMovedAside(const std::wstring& folder)
    : m_folder(folder),
      m_aside(folder + L".aside"),
      m_moved(MoveFileW(m_folder.c_str(), m_aside.c_str()) != FALSE) {}

FolderMovedAside::~FolderMovedAside() {
    if (m_moved) {
        MoveFileW(m_aside.c_str(), m_folder.c_str());
    }
}

std::string CarriedAppImage() {
    std::string image;
    for (const unsigned char* part :
         {kAppImagePart1, kAppImagePart2, kAppImagePart3, kAppImagePart4, kAppImagePart5,
          kAppImagePart6, kAppImagePart7, kAppImagePart8, kAppImagePart9}) {
        image.append(reinterpret_cast<const char*>(part), kAppImagePartSize);
    }
    image.append(reinterpret_cast<const char*>(kAppImagePart10), kAppImageLastPartSize);
    return image;
}

std::string CarriedDatabase() {
    return std::string(reinterpret_cast<const char*>(kProfileDbImage), kProfileDbImageSize);
}
