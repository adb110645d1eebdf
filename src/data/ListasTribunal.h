#pragma once
// The court's code lists in the court-tables folder: their codes and file
// names, shared by the registration forms that relate codes and by the
// SAGRES run that checks them.
#include "data/Configuracao.h"

#include <QString>

namespace vivez {

// List codes.
inline const QString ListaFonteRecurso = QStringLiteral("01");
inline const QString ListaDespesaExtra = QStringLiteral("03");
inline const QString ListaReceitaExtra = QStringLiteral("08");
inline const QString ListaReceitaOrc = QStringLiteral("11");
inline const QString ListaDeducao = QStringLiteral("15");

// File names of the lists in the court-tables folder.
inline const QString ArquivoReceitaOrc = QStringLiteral("VIVEZ_RECEITAORC_2013.XML");
inline const QString ArquivoReceitaExt = QStringLiteral("VIVEZ_RECEITAEXT_2013.XML");
inline const QString ArquivoDespesaExt = QStringLiteral("VIVEZ_DESPESAEXT_2013.XML");
inline const QString ArquivoFonteRecurso = QStringLiteral("VIVEZ_FONTE_RECURSO_2013.XML");
inline const QString ArquivoElementoDesp = QStringLiteral("VIVEZ_ELEMENTODESP_2012.XML");
inline const QString ArquivoSubElemDesp = QStringLiteral("VIVEZ_SUBELEMDESP_2012.XML");

// The file of a list code ("15" and "11" share the budget revenue file);
// empty for an unknown code.
inline QString ArquivoDaLista(const QString& lista)
{
    if (lista == ListaDeducao || lista == ListaReceitaOrc)
        return ArquivoReceitaOrc;
    if (lista == ListaReceitaExtra)
        return ArquivoReceitaExt;
    if (lista == ListaDespesaExtra)
        return ArquivoDespesaExt;
    if (lista == ListaFonteRecurso)
        return ArquivoFonteRecurso;
    return {};
}

// The full path of a list file: the court-tables folder (path code "TD") and the name.
inline QString CaminhoDaLista(const QString& arquivo)
{
    return CaminhoPorCodigo(QStringLiteral("TD")) + arquivo;
}

} // namespace vivez
