// The process's limit on open file descriptors. The room holds one for each
// phone's session, each page file being asked for and each connection waiting
// for its request, beside what the game program itself opens; the usual soft
// limit leaves little to spare, so the program raises it at start, as servers
// do.
#ifndef TALVEX_NETWORK_PLATFORM_DESCRIPTOR_LIMIT_H
#define TALVEX_NETWORK_PLATFORM_DESCRIPTOR_LIMIT_H

namespace talvex::net {

// Raises the soft limit to the hard limit. True when the soft limit is the
// hard limit afterwards (also when it already was).
bool raise_descriptor_limit();

}  // namespace talvex::net

#endif
