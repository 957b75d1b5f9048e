/* A tiny shared library that the tests load at run time. */
int EssaiAddition(int a, int b) { return a + b; }

int EssaiCompteur = 41;
