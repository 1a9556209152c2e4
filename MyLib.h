// Shared header of consolemenu and tokenecho: the standard library parts both
// programs use, with their names usable without the std:: prefix.
#ifndef MYLIB_H
#define MYLIB_H

#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace std;

#endif
