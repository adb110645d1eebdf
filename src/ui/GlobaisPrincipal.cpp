#include "ui/GlobaisPrincipal.h"

#include <QLocale>

namespace vivez {

std::array<QString, 12> MesesExtenso;

const std::array<QString, 12> MesesSemAcento = {
    QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Marco"),
    QStringLiteral("Abril"),   QStringLiteral("Maio"),      QStringLiteral("Junho"),
    QStringLiteral("Julho"),   QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
    QStringLiteral("Outubro"), QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};

bool EntidadeTipo2 = false;
QString PeriodoInicio;
QString PeriodoFim;
QString FormatoDataCurta = QLocale::system().dateFormat(QLocale::ShortFormat);

} // namespace vivez
