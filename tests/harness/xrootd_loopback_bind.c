/* Preloaded into the test's xrootd, which has no setting for its listening
 * address and binds every interface: a bind to the wildcard address becomes
 * a bind to the loopback address, so the server is reachable from this host
 * only. Built by XrootdServer.h; nothing else uses it. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/socket.h>

int bind(int fd, const struct sockaddr *addr, socklen_t len)
{
   static int (*real_bind)(int, const struct sockaddr *, socklen_t);
   if (!real_bind)
      real_bind = (int (*)(int, const struct sockaddr *, socklen_t))dlsym(RTLD_NEXT, "bind");
   if (addr && addr->sa_family == AF_INET && len >= (socklen_t)sizeof(struct sockaddr_in)) {
      struct sockaddr_in a;
      memcpy(&a, addr, sizeof a);
      if (a.sin_addr.s_addr == htonl(INADDR_ANY)) {
         a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
         return real_bind(fd, (const struct sockaddr *)&a, sizeof a);
      }
   } else if (addr && addr->sa_family == AF_INET6 && len >= (socklen_t)sizeof(struct sockaddr_in6)) {
      struct sockaddr_in6 a;
      memcpy(&a, addr, sizeof a);
      if (IN6_IS_ADDR_UNSPECIFIED(&a.sin6_addr)) {
         /* ::ffff:127.0.0.1 keeps the dual-stack socket reachable by IPv4 clients. */
         memset(&a.sin6_addr, 0, sizeof a.sin6_addr);
         a.sin6_addr.s6_addr[10] = 0xff;
         a.sin6_addr.s6_addr[11] = 0xff;
         a.sin6_addr.s6_addr[12] = 127;
         a.sin6_addr.s6_addr[15] = 1;
         return real_bind(fd, (const struct sockaddr *)&a, sizeof a);
      }
   }
   return real_bind(fd, addr, len);
}
