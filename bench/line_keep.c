/* The floor of a viewer that holds the file's text: the bare line pass, and each line's text
   copied behind a one-byte length (without its CR LF) into memory taken once for the file's
   size, huge pages advised, as the viewer's line store does. What it costs beyond the bare pass
   is what fresh memory and one copy of the text cost on this machine. Prints the line count. */
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
  static char buffer[64 * 1024];
  if (argc != 2) return 2;
  int fd = open(argv[1], O_RDONLY);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) return 1;
  const size_t huge = (size_t)2 << 20;
  const size_t room = (size_t)st.st_size + huge;
  char* memory = mmap(NULL, room + huge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return 1;
  unsigned char* store = (unsigned char*)(((uintptr_t)memory + huge - 1) & ~(uintptr_t)(huge - 1));
  madvise(store, room, MADV_HUGEPAGE);
  unsigned char* at = store;
  const unsigned char* end_of_store = store + room;
  unsigned long lines = 0;
  size_t open_line = 0; /* bytes of a line that goes on in the next block */
  ssize_t n;
  while ((n = read(fd, buffer + open_line, sizeof buffer - open_line)) > 0) {
    const char* p = buffer;
    const char* end = buffer + open_line + n;
    const char* nl;
    while ((nl = memchr(p, '\n', (size_t)(end - p))) != NULL) {
      size_t length = (size_t)(nl - p);
      if (length > 0 && nl[-1] == '\r') --length;
      if (length > 254 || at + length + 1 > end_of_store) return 3; /* no such lines here */
      *at = (unsigned char)length;
      memcpy(at + 1, p, length);
      at += length + 1;
      ++lines;
      p = nl + 1;
    }
    open_line = (size_t)(end - p);
    if (open_line == sizeof buffer) return 3;
    memmove(buffer, p, open_line);
  }
  close(fd);
  if (n < 0) return 1;
  printf("%lu\n", lines + (open_line != 0));
  return 0;
}
