/*
 * Works out an age in whole years by splitting and checking the birth date, then comparing its day
 * and month with those of `hoy`.
 */
#include "reports/PatientAge.h"

#include "platform/services/Numbers.h"
#include "platform/services/Text.h"

namespace {

bool bisiesto(int ano)
{
    return (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
}

int diasDelMes(int mes, int ano)
{
    static constexpr int dias[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    return mes == 2 && bisiesto(ano) ? 29 : dias[mes - 1];
}

} // namespace

std::optional<int> PatientAge::enAnos(
    std::string const& fechaNacimiento, Platform::Clock::LocalDateTime const& hoy)
{
    auto partes = Platform::Text::split(fechaNacimiento, '/');
    if (partes.size() != 3)
        return std::nullopt;
    auto dia = Platform::Numbers::parseInt(partes[0]);
    auto mes = Platform::Numbers::parseInt(partes[1]);
    auto ano = Platform::Numbers::parseInt(partes[2]);
    // The order matters: the month must be known to lie in 1 to 12 before `diasDelMes` uses it as
    // an index.
    if (!dia || !mes || !ano || *ano < 1 || *mes < 1 || *mes > 12 || *dia < 1
        || *dia > diasDelMes(*mes, *ano))
        return std::nullopt;
    int const cumpleDia = *mes == 2 && *dia == 29 && !bisiesto(hoy.year) ? 28 : *dia;
    bool const cumplido = hoy.month > *mes || (hoy.month == *mes && hoy.day >= cumpleDia);
    // Born 15/6/1960, on 14/6/2020 the birthday is still to come: 2020 - 1960 - 1 = 59. A birth
    // date after `hoy` comes out negative, even within the same year, and is refused below.
    int const edad = hoy.year - *ano - (cumplido ? 0 : 1);
    if (edad < 0)
        return std::nullopt;
    return edad;
}
