#pragma once

#include <string>
#include <vector>

// One exercise of a session: a planned one (ids only) or one stored run with its results.
class Ejercicio {
public:
    Ejercicio() = default;
    Ejercicio(int _idEjercicio, int _idSesion);
    Ejercicio(int _idEjercicio, int _idSesion, std::string const& _resultados);

    // Keeps the string and reads its numbers into resultados; for the graphomotor test
    // (id 4) the four drawing paths before the final separator go to the path fields.
    void setResultados(std::string const& _resultados);

    int idEjercicio { 0 };
    int idSesion { 0 };
    // The row's rowid once stored or read back (0 before), the key of its touch log and
    // quality figures.
    long long rowid { 0 };
    std::string stringResultados;
    std::vector<float> resultados;
    // Positions in resultados of the parts that were not numbers and stand there as 0, so
    // that a report can leave them empty rather than show a 0 that was never measured.
    std::vector<int> partesNoNumericas;
    std::string pathM;
    std::string path3;
    std::string pathS;
    std::string pathEspira;
};
