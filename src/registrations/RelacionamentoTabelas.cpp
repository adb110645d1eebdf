/*
 * Edits the court codes (COD_TCE) and send flags (EXP_TCE) of revenue and expense allocations, one
 * tab at a time. The tab chosen at construction decides which of the three data sets Dados
 * returns, which code list is read and which query Comando builds; both revenue tabs share
 * QRRECDIS. Abre or Filtra reads the list and reopens the data, optionally for one entity.
 * ClassificaAutomaticamente, Marca and Relaciona post changes locally, Salva writes them back by
 * FICHA and Descarta drops them.
 */
#include "registrations/RelacionamentoTabelas.h"

#include "platform/Mensagens.h"
#include "registrations/SalvaLista.h"
#include "registrations/ULista.h"
#include "text/UFuncoesTexto.h"

namespace vivez {

namespace {

const QString Atencao = QStringLiteral("Atenção");
const QString CampoCodigo = QStringLiteral("COD_TCE");
const QString CampoEnvio = QStringLiteral("EXP_TCE");
// Digits kept when a dotted code is cut, and characters of CODRE used as the classification key.
constexpr int DigitosReparo = 8;
constexpr int CaracteresClassificacao = 10;

QString condicaoReceita(bool filtrado)
{
    return filtrado ? QStringLiteral(" AND RECDIS.EMPRESA = :EMPRESA ") : QString();
}

QString condicaoDespesa(bool filtrado)
{
    return filtrado ? QStringLiteral(" AND DESDIS.EMPRESA = :EMPRESA ") : QString();
}

} // namespace

RelacionamentoTabelas::RelacionamentoTabelas(Conexao& conexao, AbaRelacionamento aba_)
    : aba(aba_)
    , dspRECDIS(conexao.banco())
    , dspDESDIS(conexao.banco())
    , dspDEDUS(conexao.banco())
    , m_conexao(conexao)
{
    // Every data set gets the same preparation: write-back by key only, fixed rows, and its key
    // fields.
    const auto prepara = [this](DataSetProvider& dsp, ClientDataSet& cds, const char* nome, const char* tabela,
                                const QStringList& chaves) {
        PreparaLista(cds, QLatin1String(nome), dsp, UpdateMode::WhereKeyOnly, QLatin1String(tabela), m_conexao);
        FixaLinhas(cds);
        defineCampos(cds, chaves);
    };
    prepara(dspRECDIS, QRRECDIS, "QRRECDIS", "RECDIS", {QStringLiteral("FICHA")});
    prepara(dspDESDIS, QRDESDIS, "QRDESDIS", "DESDIS", {QStringLiteral("FICHA")});
    // Deduction rows are identified by the pair FICHA, CODRE_REF.
    prepara(dspDEDUS, QRDEDUS, "QRDEDUS", "RECORC_DEDUCOES", {QStringLiteral("FICHA"), QStringLiteral("CODRE_REF")});
}

RelacionamentoTabelas::~RelacionamentoTabelas() = default;

void RelacionamentoTabelas::defineCampos(ClientDataSet& cds, const QStringList& chaves)
{
    for (const QString& chave : chaves) {
        // FICHA is an integer key; any other key is a 26-character string.
        const bool inteiro = chave == u"FICHA";
        cds.AddField(chave, inteiro ? FieldType::Integer : FieldType::String, inteiro ? 0 : 26)
            .SetProviderFlags(pfInUpdate | pfInWhere | pfInKey);
    }
    // The deduction query has no BALCO_TCE, so it gets no calculated account.
    if (&cds == &QRDEDUS)
        return;
    // The account shown: BALCO_TCE followed by the entity as two digits.
    cds.AddField(QStringLiteral("BALCOEMP"), FieldType::String, 14, false, FieldKind::Calculated);
    // BALCO_TCE 451120100 with EMPRESA 3 gives 45112010003. A blank BALCO_TCE leaves BALCOEMP
    // unset, and a missing EMPRESA field counts as 0.
    cds.OnCalcFields = [](ClientDataSet& d) {
        const Field* balco = d.FindField(QStringLiteral("BALCO_TCE"));
        const Field* empresa = d.FindField(QStringLiteral("EMPRESA"));
        if (!balco || balco->AsString().trimmed().isEmpty())
            return;
        const int e = empresa ? empresa->AsInteger() : 0;
        d.FieldByName(QStringLiteral("BALCOEMP"))
            .SetAsString(balco->AsString() + QStringLiteral("%1").arg(e, 2, 10, QLatin1Char('0')));
    };
}

ClientDataSet& RelacionamentoTabelas::Dados()
{
    switch (aba) {
    case AbaRelacionamento::DespesaExtra: return QRDESDIS;
    case AbaRelacionamento::Deducao: return QRDEDUS;
    // ReceitaExtra and ReceitaOrcamentaria both land here on QRRECDIS.
    default: return QRRECDIS;
    }
}

QString RelacionamentoTabelas::CodigoLista() const
{
    switch (aba) {
    case AbaRelacionamento::ReceitaExtra: return ListaReceitaExtra;
    case AbaRelacionamento::DespesaExtra: return ListaDespesaExtra;
    case AbaRelacionamento::ReceitaOrcamentaria: return ListaReceitaOrc;
    case AbaRelacionamento::Deducao: return ListaDeducao;
    }
    return {};
}

QString RelacionamentoTabelas::CaminhoLista() const
{
    return CaminhoDaLista(ArquivoDaLista(CodigoLista()));
}

QString RelacionamentoTabelas::TituloForm() const
{
    switch (aba) {
    case AbaRelacionamento::ReceitaExtra: return QStringLiteral("Relacionamento da Receita Extra Orçamentária");
    case AbaRelacionamento::DespesaExtra: return QStringLiteral("Relacionamento da Despesa Extra Orçamentária");
    case AbaRelacionamento::ReceitaOrcamentaria: return QStringLiteral("Relacionamento da Receita Orçamentária");
    case AbaRelacionamento::Deducao: return QStringLiteral("Relacionamento das Receitas de Dedução");
    }
    return {};
}

QString RelacionamentoTabelas::Comando(bool filtrado) const
{
    switch (aba) {
    case AbaRelacionamento::ReceitaOrcamentaria:
        // Allocations whose CODRE starts with 9510 are left to the deduction tab. With an entity
        // the rows are sorted by BALCO_TCE; without one, by CODRE.
        return QStringLiteral("SELECT   RECDIS.COD_TCE,   RECDIS.FICHA,   RECDIS.CODRE,   RECTAB.NOMRE,   "
                              "RECDIS.BALCO_TCE,   CAST(NULL AS INTEGER) AS EMPRESA,   RECDIS.EXP_TCE FROM RECDIS "
                              "INNER JOIN RECTAB ON RECTAB.CODRE=RECDIS.CODRE WHERE     (RECDIS.EXTRA='N') ")
               + condicaoReceita(filtrado)
               + QStringLiteral("AND (SUBSTRING(RECDIS.CODRE FROM 1 FOR 4) <> '9510') ")
               + (filtrado ? QStringLiteral("ORDER BY RECDIS.BALCO_TCE") : QStringLiteral("order by RECDIS.CODRE"));
    case AbaRelacionamento::Deducao:
        // CODRE is shown with its first character replaced by 9, followed by the next 11
        // characters. Only deductions referring to 9510 codes of budget allocations, with a valid
        // RECTAB entry, are listed.
        return QStringLiteral("SELECT    D.COD_TCE,    CAST('9'||SUBSTRING(D.CODRE FROM 2 FOR 11) AS VARCHAR(15)) AS "
                              "CODRE,    D.FICHA,    D.CODRE_REF,    T.CODRE_ORIGEM,    T.NOMRE FROM RECORC_DEDUCOES D "
                              "INNER JOIN RECDIS ON RECDIS.FICHA  = D.FICHA INNER JOIN RECTAB T ON T.CODRE  = D.CODRE "
                              "WHERE     (RECDIS.EXTRA = 'N') ")
               + condicaoReceita(filtrado)
               + QStringLiteral("AND (SUBSTRING(D.CODRE_REF FROM 1 FOR 4) = '9510') AND (T.VALIDO = 'S')");
    case AbaRelacionamento::ReceitaExtra: {
        const QString c = condicaoReceita(filtrado);
        // Rows whose BALCO starts with 3237 come from the second SELECT, with a fixed account in
        // place of BALCO_TCE. The others prefer the extra's BALCO_TCE over the allocation's. ORDER
        // BY 5 sorts by that account column.
        return QStringLiteral("SELECT RECDIS.COD_TCE, RECDIS.FICHA, RECDIS.CODRE, RECTAB.NOMRE, "
                              "CAST(COALESCE(EXTRA.BALCO_TCE, RECDIS.BALCO_TCE) AS VARCHAR(21)) AS BALCO_TCE, "
                              "CAST(NULL AS INTEGER) AS EMPRESA, RECDIS.EXP_TCE FROM RECDIS "
                              "INNER JOIN RECTAB ON RECTAB.CODRE = RECDIS.CODRE "
                              "LEFT JOIN EXTRA ON EXTRA.EXTRA = RECDIS.FICHA_EXTRA AND EXTRA.EMPRESA = RECDIS.EMPRESA "
                              "WHERE (RECDIS.EXTRA = 'S') ")
               + c
               + QStringLiteral("AND (COALESCE(RECDIS.BALCO, '') NOT STARTING WITH '3237') "
                                "UNION ALL "
                                "SELECT RECDIS.COD_TCE, RECDIS.FICHA, RECDIS.CODRE, RECTAB.NOMRE, "
                                "CAST('451120100' AS VARCHAR(21)), CAST(NULL AS INTEGER), RECDIS.EXP_TCE FROM RECDIS "
                                "INNER JOIN RECTAB ON RECTAB.CODRE = RECDIS.CODRE "
                                "WHERE (RECDIS.EXTRA = 'S') ")
               + c + QStringLiteral("AND (RECDIS.BALCO STARTING WITH '3237') ORDER BY 5");
    }
    case AbaRelacionamento::DespesaExtra: {
        const QString c = condicaoDespesa(filtrado);
        // The EXTRA join is added only when the account expression names EXTRA., so only the first
        // part joins it.
        const auto parte = [&c](const QString& balco, const QString& condicao) {
            return QStringLiteral("SELECT DESDIS.COD_TCE, DESDIS.FICHA, DESDIS.CODLO, TABUNIDADE.NOME, %1, "
                                  "CAST(NULL AS INTEGER) AS EMPRESA, DESDIS.EXP_TCE FROM DESDIS "
                                  "INNER JOIN TABUNIDADE ON TABUNIDADE.CODLO = DESDIS.CODLO ")
                       .arg(balco)
                   + (balco.contains(u"EXTRA.") ? QStringLiteral("LEFT JOIN EXTRA ON EXTRA.EXTRA = DESDIS.FICHA_EXTRA "
                                                                  "AND EXTRA.EMPRESA = DESDIS.EMPRESA ")
                                                 : QString())
                   + QStringLiteral("WHERE (DESDIS.EXTRA = 'S') ") + c + condicao;
        };
        // Ordinary rows prefer the allocation's own BALCO_TCE over the extra's. BALCO starting
        // with 3237 gets one fixed account. Rows starting with 3211 get one of two fixed accounts,
        // chosen by RPROC S or N.
        return parte(QStringLiteral("CAST(COALESCE(DESDIS.BALCO_TCE, EXTRA.BALCO_TCE) AS VARCHAR(21)) AS BALCO_TCE"),
                     QStringLiteral("AND (COALESCE(DESDIS.BALCO, '') NOT STARTING WITH '3237') "
                                    "AND (COALESCE(DESDIS.BALCO, '') NOT STARTING WITH '3211') "))
               + QStringLiteral("UNION ALL ")
               + parte(QStringLiteral("CAST('351120100' AS VARCHAR(21))"),
                       QStringLiteral("AND (DESDIS.BALCO STARTING WITH '3237') "))
               + QStringLiteral("UNION ALL ")
               + parte(QStringLiteral("CAST('532200000' AS VARCHAR(21))"),
                       QStringLiteral("AND (DESDIS.BALCO STARTING WITH '3211') AND (DESDIS.RPROC = 'S') "))
               + QStringLiteral("UNION ALL ")
               + parte(QStringLiteral("CAST('531200000' AS VARCHAR(21))"),
                       QStringLiteral("AND (DESDIS.BALCO STARTING WITH '3211') AND (DESDIS.RPROC = 'N') "))
               + QStringLiteral("ORDER BY 5");
    }
    }
    return {};
}

void RelacionamentoTabelas::CarregaLista()
{
    lista.Carrega(CaminhoLista());
}

void RelacionamentoTabelas::abreDados(int entidade)
{
    // A zero or negative entity means all entities: no EMPRESA condition and no parameter.
    m_entidade = entidade > 0 ? entidade : 0;
    ClientDataSet& cds = Dados();
    cds.Close();
    cds.SetCommandText(Comando(m_entidade > 0));
    if (m_entidade > 0)
        cds.Params().ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(m_entidade);
    cds.Open();
    for (int i = 0; i < cds.FieldCount(); ++i) {
        Field& f = cds.Fields(i);
        // Every field except COD_TCE and EXP_TCE becomes read-only.
        f.SetReadOnly(f.FieldName() != CampoCodigo && f.FieldName() != CampoEnvio);
    }
    cds.First();
}

bool RelacionamentoTabelas::reparaCodigos()
{
    ClientDataSet& cds = QRRECDIS;
    bool cortou = false;
    ControlesParados parados(cds);
    Field& codigo = cds.FieldByName(CampoCodigo);
    Field& codre = cds.FieldByName(QStringLiteral("CODRE"));
    for (cds.First(); !cds.Eof(); cds.Next()) {
        QString novo = codigo.AsString();
        // A null code is first filled from the digits of CODRE, cut to 8.
        if (codigo.IsNull())
            novo = SoNumeros(codre.AsString()).left(DigitosReparo);
        // A dotted code is reduced to its digits. It is kept whole when the list has them,
        // otherwise cut to 8. The flag is set for any dotted code, even one kept whole.
        if (novo.contains(QLatin1Char('.'))) {
            const QString digitos = SoNumeros(novo);
            // A code whose digits are in the list is valid: it is never cut.
            novo = lista.Carregada() && lista.Contem(digitos) ? digitos : digitos.left(DigitosReparo);
            cortou = true;
        }
        // Rows are posted only when the code was null or has changed, so unchanged rows add no
        // pending change.
        if (codigo.IsNull() || novo != codigo.AsString()) {
            cds.Edit();
            codigo.SetAsString(novo);
            cds.Post();
        }
    }
    cds.First();
    return cortou;
}

bool RelacionamentoTabelas::Abre(int entidade)
{
    CarregaLista();
    abreDados(entidade);
    // The repair runs only on the budget revenue tab. True means some dotted code was met.
    return aba == AbaRelacionamento::ReceitaOrcamentaria && reparaCodigos();
}

bool RelacionamentoTabelas::Filtra(const QString& texto)
{
    // The entity is read from the text's first two characters, e.g. "03 - Name" gives 3. If they
    // are not a number, toInt gives 0, which abreDados treats as all entities.
    const QString e = texto.left(2).trimmed();
    if (e.isEmpty()) {
        Mensagens::informa(Atencao, QStringLiteral("Selecione uma Entidade ..."));
        return false;
    }
    CarregaLista();
    abreDados(e.toInt());
    if (aba == AbaRelacionamento::ReceitaOrcamentaria) {
        ClientDataSet& cds = QRRECDIS;
        ControlesParados parados(cds);
        Field& codigo = cds.FieldByName(CampoCodigo);
        Field& codre = cds.FieldByName(QStringLiteral("CODRE"));
        // Here a null code gets the whole CODRE, without the repair done by Abre.
        for (cds.First(); !cds.Eof(); cds.Next())
            if (codigo.IsNull()) {
                cds.Edit();
                codigo.SetAsString(codre.AsString());
                cds.Post();
            }
        cds.First();
    }
    return true;
}

int RelacionamentoTabelas::ClassificaAutomaticamente()
{
    // Works only on the budget revenue tab with its data open; otherwise nothing changes and the
    // result is 0.
    if (aba != AbaRelacionamento::ReceitaOrcamentaria || !QRRECDIS.Active())
        return 0;
    CarregaLista();
    if (!lista.Carregada())
        return 0;
    ClientDataSet& cds = QRRECDIS;
    cds.CheckBrowseMode();
    int classificadas = 0;
    {
        ControlesParados parados(cds);
        Field& codigo = cds.FieldByName(CampoCodigo);
        Field& codre = cds.FieldByName(QStringLiteral("CODRE"));
        for (cds.First(); !cds.Eof(); cds.Next()) {
            // Rows whose code is not blank are left as they are.
            if (!codigo.AsString().trimmed().isEmpty())
                continue;
            // CODRE 1.1.1.2.02.00 gives 1.1.1.2.02, and 1111202 once the dots are removed. The
            // list is then searched for a code starting with that.
            QString chave = codre.AsString().left(CaracteresClassificacao);
            chave.remove(QLatin1Char('.'));
            const QString achado = lista.PrimeiroComPrefixo(chave);
            if (achado.isEmpty())
                continue;
            cds.Edit();
            codigo.SetAsString(achado);
            cds.Post();
            ++classificadas;
        }
        cds.First();
    }
    return classificadas;
}

void RelacionamentoTabelas::Marca(bool enviar)
{
    ClientDataSet& cds = Dados();
    if (!cds.Active() || cds.IsEmpty() || !cds.FindField(CampoEnvio))
        return;
    cds.CheckBrowseMode();
    ControlesParados parados(cds);
    Field& envio = cds.FieldByName(CampoEnvio);
    const QString valor = enviar ? QStringLiteral("S") : QStringLiteral("N");
    for (cds.First(); !cds.Eof(); cds.Next()) {
        // Rows already holding the value are skipped, so only real changes become pending.
        if (envio.AsString() == valor)
            continue;
        cds.Edit();
        envio.SetAsString(valor);
        cds.Post();
    }
    cds.First();
}

void RelacionamentoTabelas::Relaciona(const QString& codigo)
{
    ClientDataSet& cds = Dados();
    if (!cds.Active() || cds.IsEmpty())
        return;
    // When an edit is already under way, it is kept and the code is posted along with it.
    if (cds.State() != DataSetState::Edit)
        cds.Edit();
    cds.FieldByName(CampoCodigo).SetAsString(codigo);
    cds.Post();
}

bool RelacionamentoTabelas::Salva()
{
    ClientDataSet& cds = Dados();
    // Every tab is saved with FICHA as the key field.
    const ResultadoSalva r = SalvaAlteracoes(cds, m_conexao, QStringLiteral("FICHA"));
    if (r.salvo)
        Mensagens::informa(Atencao, QStringLiteral("Informações Salvas Com Sucesso!"));
    return r.salvo;
}

bool RelacionamentoTabelas::Pendente() const
{
    // Dados is non-const; the cast is used only to read the data set's state.
    const ClientDataSet& cds = const_cast<RelacionamentoTabelas*>(this)->Dados();
    if (!cds.Active())
        return false;
    // Pending means logged changes, or an unposted edit that modified something.
    return cds.ChangeCount() > 0 || (cds.State() != DataSetState::Browse && cds.Modified());
}

void RelacionamentoTabelas::Descarta()
{
    DescartaAlteracoes(Dados());
}

QString RelacionamentoTabelas::Rodape(const QString& codigo) const
{
    // A code that is not in the list gives an empty footer.
    if (!lista.Contem(codigo))
        return {};
    // The footer is 17 spaces, the code's digits, two spaces and the list's description.
    return QString(17, QLatin1Char(' ')) + SoNumeros(codigo) + QStringLiteral("  ") + lista.Descricao(codigo);
}

} // namespace vivez
