// Placeholder for a folder that has no unit yet.
namespace vivez { inline void emptyFolderAnchor() {} }
